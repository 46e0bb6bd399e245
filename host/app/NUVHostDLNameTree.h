// NUVHostDLNameTree.h
// The DLName tree as nuvhost reads it: one snapshot of the stores, its roots and sub-DLNames in
// name order, the chain from a root down to a DLName, and a walk in tree order. Every answer comes
// from the one snapshot, so a command never mixes the states before and after another process's
// change. Safe on edited stores: a parent cycle or an unknown parent never loops, and the walk keeps
// its own stack, so a chain of any depth costs memory linear in its length.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "NUVDLNameRegistry.h"

class NUVHostDLNameTree {
public:
  // Reads the snapshot; the registry's failure (the store cannot be read) when it cannot.
  HRESULT Read();

  const std::vector<NUVDLNameView>& All() const { return all_; }
  // The DLName of that name; null when there is none.
  const NUVDLNameView* Find(const std::string& name) const;
  // The DLNames from a root down to name; empty when name is no DLName or its parents never reach a
  // root (an unknown parent, a cycle).
  std::vector<std::string> ChainTo(const std::string& name) const;
  // Every DLName a root reaches, in tree order (each before its sub-DLNames, siblings in name
  // order), with its depth (0 for a root), each once; then answers those no root reaches.
  std::vector<const NUVDLNameView*> Walk(const std::function<void(const NUVDLNameView&, std::size_t depth)>& visit) const;

private:
  std::vector<NUVDLNameView> all_;
  std::unordered_map<NUVUnicodeString, std::vector<const NUVDLNameView*>> children_;  // by parent, "" the roots
  std::unordered_map<std::string, const NUVDLNameView*> byName_;
};
