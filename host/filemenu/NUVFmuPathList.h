// NUVFmuPathList.h
// A list of texts counted from 1, as NUVListValNUVUnicodeString, kept in a file of the host's data
// folder: every change is written at once, and a change made by another process is seen at the
// next read.
#pragma once
#include "NUVFileMenuHostExport.h"
#include <vector>

#include "NUVFmuStateFile.h"
#include "NUVListValNUVUnicodeString.h"

class NUVFILEMENUHOST_EXPORT NUVFmuPathList {
public:
  explicit NUVFmuPathList(const char* fileName);

  int Size() const;
  bool IsEmpty() const { return Size() == 0; }
  // 1-based; a position outside 1..Size() gives an empty text.
  NUVUnicodeString operator[](int position) const;
  // Position (1-based) of the first text equal to s, 0 when absent.
  int Locate(const NUVUnicodeString& s) const;
  bool Contains(const NUVUnicodeString& s) const { return Locate(s) != 0; }
  NUVListValNUVUnicodeString ToList() const;

  // Each change answers the result of writing the file; the change holds in this process either way.
  HRESULT Append(const NUVUnicodeString& s);
  HRESULT RemovePosition(int position);
  HRESULT RemoveAll();

private:
  void Sync() const;
  HRESULT Store();

  mutable NUVFmuStateFile file_;
  mutable std::vector<NUVUnicodeString> items_;
  mutable bool loaded_ = false;
  bool unsaved_ = false;   // the last write failed: this process's list is newer than the file
};
