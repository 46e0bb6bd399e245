// NUVDLNameJournal.h
// The journal beside a DLName store ("<store>.journal"): the changes made since the store was last
// written whole, appended and flushed one change at a time, so that a change costs what it writes and
// not the whole store. A journal belongs to one written store, named in its first line by the store's
// stamp and size; readers see the store with the journal's changes over it. A journal of another store
// (one that a crash left while the store was being written whole) changes nothing, and a change whose
// last line a crash cut short is left out.
//
//   # DLName journal of the store with stamp STAMP and SIZE bytes: + defines, - removes, = ends a change
//   +	NAME	Unix folder	Windows folder	parent	lock      (the fields as in the store)
//   -	NAME
//   =
#pragma once
#include "NUVRegistryExport.h"
#include <cstdint>
#include <string>

#include "NUVDLNameStore.h"

// The journal of the store at storePath.
NUVREGISTRY_EXPORT std::string NUVDLNameJournalPath(const std::string& storePath);

// The first line of the journal of the store written with stamp and storeBytes bytes, with its newline.
NUVREGISTRY_EXPORT std::string NUVDLNameJournalHeader(const std::string& stamp, std::uint64_t storeBytes);

// The lines of one change, added to change: a definition as it now stands, a name no longer defined,
// and the line that ends the change.
NUVREGISTRY_EXPORT void NUVDLNameJournalDefine(std::string& change, const NUVDLNameDefinition& d);
NUVREGISTRY_EXPORT void NUVDLNameJournalRemove(std::string& change, const NUVUnicodeString& name);
NUVREGISTRY_EXPORT void NUVDLNameJournalEnd(std::string& change);

// What reading a journal found.
struct NUVDLNameJournalState {
  bool belongs = false;     // the journal is the one of the store read (its first line names it)
  std::uint64_t end = 0;    // the bytes up to the end of its last whole change; the next change goes there
};

// Applies the whole changes of the journal text to table when the journal belongs to the store written
// with stamp (not empty) and storeBytes bytes. false when a finished line of a journal that belongs
// cannot be read; error is then "FILE:LINE: reason" and table is left in part changed.
NUVREGISTRY_EXPORT bool NUVDLNameApplyJournal(const std::string& text, const std::string& file, const std::string& stamp,
                                              std::uint64_t storeBytes, NUVDLNameTable& table,
                                              NUVDLNameJournalState& state, std::string& error);
