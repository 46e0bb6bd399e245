// NUVFmuServices.h
// The file menu's services to document environments: the file types a file dialog offers and the
// extension each stands for, the formats a document can be saved as, a document's proposed name and
// folder, and the current directory each environment remembers across sessions.
#pragma once
#include "NUVFileMenuHostExport.h"
#include "NUVHResult.h"
#include "NUVListValNUVUnicodeString.h"

class NUVIDocId;
class NUVDocument;
struct NUVDocumentType;

class NUVFILEMENUHOST_EXPORT NUVFmuServices {
public:
  // The extensions of every document type the session can open ("prt", "asm", ...), each once, in
  // the host's order. purpose 1 asks for the types to open; no other purpose is known, and any gives
  // the same list. Answers S_OK.
  static HRESULT ListAvailableExtensions(NUVListValNUVUnicodeString& extensions, int purpose);
  // The file dialog's type rows for those extensions: with allFiles 1 the first row is
  // "All Files (*.*)" with pattern "*.*"; then one row per document type among the extensions, in
  // alphabetical order of the labels: label "Part (*.prt)", pattern "*.prt" (a type stored under
  // several extensions joins them with ";": "*.stp;*.step"). An extension of no known type gets its
  // own row: "xyz file (*.xyz)". Answers the number of rows.
  static int ComputeDefaultFilters(const NUVListValNUVUnicodeString& extensions, NUVListValNUVUnicodeString& labels,
                                   NUVListValNUVUnicodeString& patterns, int allFiles);
  // The extension a filter pattern stands for: that of its first ";"-separated pattern, without "*"
  // and ".": "*.prt" gives "prt", "*.stp;*.step" gives "stp", "part" gives "part"; a pattern that stands
  // for any extension ("*.*", "*") gives an empty text.
  static NUVUnicodeString GetExtensionFromFilter(const NUVUnicodeString& pattern);
  // The extension of a file name or path (that of its last component, without the dot).
  static NUVUnicodeString GetFileExtension(const NUVUnicodeString& name);

  // The proposed name (with its extension) and folder of the document an id stands for: the split of
  // its storage, or its session name and an empty folder when it was never saved. E_INVALIDARG (both
  // empty) for no id.
  static HRESULT GetDocNameAndPath(const NUVIDocId* id, NUVUnicodeString& name, NUVUnicodeString& folder);
  // The formats the document can be saved as: labels ("Part (*.prt)") and the matching extensions
  // ("prt"), its own type first. E_INVALIDARG (both empty) for no document.
  static HRESULT GetExpTypMngrFormats(const NUVDocument* document, NUVListValNUVUnicodeString& labels,
                                      NUVListValNUVUnicodeString& formats);
  // The Save As type rows for those formats: one pattern "*.prt" per format the document can be saved
  // as, in the given order, each once. E_INVALIDARG (no pattern) for no document.
  static HRESULT GetSaveAsFormats(const NUVDocument* document, const NUVListValNUVUnicodeString& formats,
                                  NUVListValNUVUnicodeString& patterns);
  // The same for a document of the type, before one is made.
  static void GetExpTypMngrFormats(const NUVDocumentType& type, NUVListValNUVUnicodeString& labels,
                                   NUVListValNUVUnicodeString& formats);
  static void GetSaveAsFormats(const NUVDocumentType& type, const NUVListValNUVUnicodeString& formats,
                               NUVListValNUVUnicodeString& patterns);

  // The directory last recorded for the environment, exactly as SetFmuCurrentDirectory stored it,
  // also in a later process; empty when none.
  static NUVUnicodeString GetFmuCurrentDLName(const NUVString& environment);
  // Records the environment's current directory (an empty text forgets it), in
  // $NUV_HOME/filemenu-state; the result of writing the file. E_INVALIDARG for an empty environment.
  static HRESULT SetFmuCurrentDirectory(const NUVUnicodeString& directory, const NUVString& environment);
};
