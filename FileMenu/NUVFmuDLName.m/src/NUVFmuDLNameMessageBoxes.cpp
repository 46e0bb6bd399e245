// NUVFmuDLNameMessageBoxes.cpp
#include "NUVFmuDLNameMessageBoxes.h"

#include "NUVDlgNotify.h"
#include "NUVDlgStyles.h"
#include "NUVMsgCatalog.h"

// Runs one box from construction to answer, blocking the caller meanwhile; the answer is saved
// before the box is given up, so nothing reads the box afterwards.
int NUVFmuDLNameShowBox(NUVDialog* parent, const char* key, NUVStyle style, const NUVUnicodeString& text,
                        const NUVUnicodeString& title) {
  auto* box = new NUVDlgNotify(parent, key, style);
  const int answer = box->DisplayBlocked(text, title);
  box->RequestDelayedDestruction();
  return answer;
}

void NUVFmuDLNameShowFolderSelected(NUVDialog* parent) {
  // The answer is dropped, since this box only informs.
  NUVFmuDLNameShowBox(
      parent, "error", NUVDlgStyles::ErrorBox,
      NUVMsgCatalog::BuildMessage("NUVFmuDLNameDialogBox", "FolderSelected.Texte", nullptr, 0, NUVUnicodeString()),
      NUVMsgCatalog::BuildMessage("NUVFmuDLNameDialogBox", "FolderSelected.Title", nullptr, 0, NUVUnicodeString()));
}
