// NUVListValNUVUnicodeString.h
// A list of texts held by value, counted from 1.
#pragma once
#include "NUVSystemExport.h"
#include <vector>

#include "NUVUnicodeString.h"

// Orders two texts: negative, zero or positive.
using NUVStringCompare = int (*)(const NUVUnicodeString&, const NUVUnicodeString&);

class NUVSYSTEM_EXPORT NUVListValNUVUnicodeString {
public:
  NUVListValNUVUnicodeString() = default;

  int Size() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  void Append(const NUVUnicodeString& s) { items_.push_back(s); }
  // 1-based; position outside 1..Size() is a programming error.
  const NUVUnicodeString& operator[](int position) const { return items_.at(static_cast<std::size_t>(position - 1)); }
  NUVUnicodeString& operator[](int position) { return items_.at(static_cast<std::size_t>(position - 1)); }
  // Position (1-based) of the first text equal to s, 0 when absent.
  int Locate(const NUVUnicodeString& s) const;
  bool Contains(const NUVUnicodeString& s) const { return Locate(s) != 0; }
  void InsertAt(int position, const NUVUnicodeString& s);
  void RemovePosition(int position);
  void RemoveAll() { items_.clear(); }
  // Sorts in ascending order of compare; equal texts keep their order.
  void QuickSort(NUVStringCompare compare);

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::vector<NUVUnicodeString> items_;
};
