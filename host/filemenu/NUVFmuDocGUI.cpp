// NUVFmuDocGUI.cpp
#include "NUVFmuDocGUI.h"

#include "NUVDocForUser.h"
#include "NUVDocument.h"
#include "NUVDocumentSession.h"
#include "NUVFMNotify.h"
#include "NUVFiles.h"
#include "NUVFmuFileDocEnv.h"
#include "NUVFmuPath.h"
#include "NUVLogicalPath.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"

namespace {

// Runs one of three checks on the place a document is about to be stored and answers whether the
// command may go on. Verify compares physical files, so the final storage and the storages of
// other documents go through PhysicalOf first, while messages show the path through Printable.
// Failed checks are reported by ShowError; the replace check can also ask a question of its own.
// No result is kept between calls, so running the checks in the right order is up to the caller.
constexpr NUVStyle ErrorStyle = 0x10000200;
constexpr NUVStyle QuestionStyle = 0x08800200;

// The storage as the user reads it: the printable form of a logical path, a physical path as it is.
NUVUnicodeString Printable(const NUVUnicodeString& path) {
  NUVOwnedString printable;
  if (SUCCEEDED(NUVGetPrintablePath(path, printable.Out())) && printable.IsPresentAndNotEmpty())
    return printable.Value();
  return path;
}

// The physical file of a storage; empty when it cannot be resolved.
NUVUnicodeString PhysicalOf(const NUVUnicodeString& storage) {
  NUVUnicodeString physical;
  if (FAILED(NUVFmuFileDocEnv::PhysicalPath(storage, physical))) return NUVUnicodeString();
  return physical;
}

}  // namespace

NUVFmuDocGUI::NUVFmuDocGUI(NUVDocForUser* document, NUVDialog* parent) : document_(document), parent_(parent) {}

// /P01 in the text is filled by the single parameter, the printable final storage. document_ must
// not be null here, which Verify tests before its first check.
void NUVFmuDocGUI::ShowError(const char* key, const char* defaultText) {
  NUVUnicodeString parameter = Printable(document_->GetFinalStg());
  NUVFMNotify::ShowBlocked(parent_, "error", ErrorStyle,
                           NUVMsgCatalog::BuildMessage("NUVFMNotify", key, &parameter, 1, defaultText),
                           NUVMsgCatalog::BuildMessage("NUVFMNotify", "Verify.Title", nullptr, 0, "Save As"));
}

HRESULT NUVFmuDocGUI::Verify(int kind, int& out) {
  // Set to stop first, so every early return blocks the command; only a passed check or a Yes
  // writes 0.
  out = 1;
  if (!document_ || kind < StorageKind || kind > ReplaceKind) return E_INVALIDARG;
  const NUVUnicodeString physical = PhysicalOf(document_->GetFinalStg());
  NUVStat64 status;
  // status is filled only when exists is true, so it may be read only behind that test.
  const bool exists = !physical.IsEmpty() && SUCCEEDED(NUVFileStat64(physical, status, 0));
  NUVDocument* document = document_->GetDocument();

  if (kind == StorageKind) {
    NUVFmuPath path(physical);
    NUVStat64 folderStatus;
    NUVUnicodeString folder = path.GetDocLocation();
    // A separator in the last place means that no file name follows: in "/tmp/" it is at index 4
    // and the length is 5.
    if (physical.IsEmpty() || NUVFmuPath::LastSeparator(physical) == physical.GetLengthInChar() - 1 ||
        folder.IsEmpty() || FAILED(NUVFileStat64(folder, folderStatus, 0)) ||
        !(folderStatus.mode & NUVStatDirectoryBit)) {
      ShowError("Verify.NoFolder.Text", "The folder of /P01 does not exist.");
      return S_OK;
    }
    if (exists && (status.mode & NUVStatDirectoryBit)) {
      ShowError("Verify.IsFolder.Text", "/P01 is a folder, not a document.");
      return S_OK;
    }
    out = 0;
    return S_OK;
  }

  if (kind == SessionKind) {
    NUVDocumentSession& session = NUVDocumentSession::GetSession();
    for (int i = 0; i < session.GetDocumentCount(); ++i) {
      NUVDocument* other = session.GetDocument(i);
      if (other == document || !other->IsSaved()) continue;
      // Physical paths are compared, so a logical and a physical name of the same file still
      // match.
      if (PhysicalOf(other->StorageName()) == physical) {
        ShowError("Verify.OpenInSession.Text",
                  "/P01 is the file of another document open in this session. Close that document or choose "
                  "another name.");
        return S_OK;
      }
    }
    out = 0;
    return S_OK;
  }

  // ReplaceKind: a document saved again in its own file replaces it without a question.
  if (!exists || (document && document->IsSaved() && PhysicalOf(document->StorageName()) == physical)) {
    out = 0;
    return S_OK;
  }
  // Tested before the question, so the user is not asked to replace a file that cannot be written.
  if (NUVFileAccess(physical, 2) < 0) {
    ShowError("Verify.ReadOnly.Text", "/P01 is read-only and cannot be replaced.");
    return S_OK;
  }
  NUVUnicodeString parameter = Printable(document_->GetFinalStg());
  int answer = NUVFMNotify::ShowBlocked(
      parent_, "question", QuestionStyle,
      NUVMsgCatalog::BuildMessage("NUVFMNotify", "Verify.Replace.Text", &parameter, 1,
                                  "/P01 already exists.\nDo you want to replace it?"),
      NUVMsgCatalog::BuildMessage("NUVFMNotify", "Verify.Title", nullptr, 0, "Save As"));
  // Any answer other than Yes stops the command, not just No.
  out = answer == NUVDlgNotify::YesButton ? 0 : 1;
  return S_OK;
}
