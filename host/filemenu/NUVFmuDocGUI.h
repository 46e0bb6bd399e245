// NUVFmuDocGUI.h
// The checks a user command makes, with the user, before a document is stored under the storage its
// NUVDocForUser names. Each check that fails tells the user why in a message box.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVHResult.h"

class NUVDialog;
class NUVDocForUser;

class NUVFILEMENUHOST_EXPORT NUVFmuDocGUI {
public:
  // The kinds of verification, run in this order by Save As.
  static constexpr int StorageKind = 0;   // the storage's folder exists and the name is no folder
  static constexpr int SessionKind = 1;   // no other open document is stored in the same file
  static constexpr int ReplaceKind = 2;   // an existing file may be replaced: writable, and the user agrees

  // document: not owned; parent: the window the message boxes open from (may be null).
  explicit NUVFmuDocGUI(NUVDocForUser* document, NUVDialog* parent = nullptr);

  // Runs one verification: out is 0 when the command may go on, 1 when it must stop (the user was
  // told why, or answered No). E_INVALIDARG (out 1) for an unknown kind or no document.
  HRESULT Verify(int kind, int& out);

private:
  void ShowError(const char* key, const char* defaultText);

  NUVDocForUser* document_;
  NUVDialog* parent_;
};
