// NUVFmuDLNameImpExp.h
// One run of the DLName import or export: a command that opens a file dialog at once, hands the
// chosen file to the registry service, which reads or writes the definitions in its own format,
// shows what went wrong or what was left out, and tells its father (the administration frame) the
// outcome with one status notification.
//
// Use (the frame):
//   auto* command = new NUVFmuDLNameImpExp(this, "Import_DLName", NUVFmuDLNameImpExp::ImportStyle);
//   AddAnalyseNotificationCB(command, command->GetImportStatusNotification(), &Frame::OnDismissImpExp);
// The handler releases the command with RequestDelayedDestruction. After an import error (a file that
// cannot be opened or holds no definition) the dialog stays open for another choice and no status is
// sent yet.
#pragma once
#include "NUVCommand.h"
#include "NUVFmuDLNameRegistration.h"
#include "NUVListValNUVUnicodeString.h"
#include "NUVNotification.h"

class NUVDialog;
class NUVDlgStdFile;

// The outcome of an import: 0 cancelled, 1 done and some DLNames already existed (listed), 2 done
// otherwise; the names imported.
class NUVFmuDLNameImpExp_ImportStatus : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameImpExp_ImportStatus);

public:
  NUVFmuDLNameImpExp_ImportStatus();
  ~NUVFmuDLNameImpExp_ImportStatus() override;

  int GetStatus() const { return status_; }
  void SetStatus(int status) { status_ = status; }
  const NUVListValNUVUnicodeString& GetImportedList() const { return imported_; }
  const NUVListValNUVUnicodeString& GetExistedList() const { return existed_; }
  void SetImportedList(const NUVListValNUVUnicodeString& names) { imported_ = names; }
  void SetExistedList(const NUVListValNUVUnicodeString& names) { existed_ = names; }

private:
  int status_ = 2;
  NUVListValNUVUnicodeString imported_;
  NUVListValNUVUnicodeString existed_;
};

// The outcome of an export: 0 cancelled, 2 done (whether or not an error was shown).
class NUVFmuDLNameImpExp_ExportStatus : public NUVNotification {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameImpExp_ExportStatus);

public:
  NUVFmuDLNameImpExp_ExportStatus();
  ~NUVFmuDLNameImpExp_ExportStatus() override;

  int GetStatus() const { return status_; }
  void SetStatus(int status) { status_ = status; }

private:
  int status_ = 2;
};

class NUVFmuDLNameImpExp : public NUVCommand {
  NUVFMU_DLNAME_CLASS(NUVFmuDLNameImpExp);

public:
  // Directions, and the styles that ask for them ((style & 0x3000) 0 or 0x1000 import, else export).
  static constexpr int ImportDirection = 0x1000;
  static constexpr int ExportDirection = 0x2000;
  static constexpr int ImportStyle = 4096;
  static constexpr int ExportStyle = 8192;
  // The most names a warning lists.
  static constexpr int ListedNames = 9;

  // parent: the father of this command, and the window of its file dialog and boxes. Shows the file
  // dialog.
  NUVFmuDLNameImpExp(NUVDialog* parent, const NUVString& key, int style);
  // Releases the file dialog of this run.
  ~NUVFmuDLNameImpExp() override;

  int GetDirection() const { return direction_; }
  NUVFmuDLNameImpExp_ImportStatus* GetImportStatusNotification() { return &importStatus_; }
  NUVFmuDLNameImpExp_ExportStatus* GetExportStatusNotification() { return &exportStatus_; }

private:
  void OnImportOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnExportOK(NUVCommand*, NUVNotification*, NUVCommandClientData);
  void OnFileCancel(NUVCommand*, NUVNotification*, NUVCommandClientData);

  // The file dialog while it lives (it is a child of the parent window), else null.
  NUVDlgStdFile* FileDialog() const;
  NUVDialog* ParentWindow() const;
  // Hides the file dialog, sends the status of this run to the father, and leaves the dialog's later
  // notifications to the father.
  void Finish(NUVNotification* status);
  // A blocking box under the parent window, whose father is this command while it is shown.
  // Whether the export may replace the file at path: true when none is there, or the person said Yes.
  bool ConfirmReplace(const NUVUnicodeString& path);
  void ShowBox(const char* key, std::uint64_t style, const NUVUnicodeString& title, const NUVUnicodeString& text);

  NUVDlgStdFile* fileDialog_ = nullptr;
  NUVCommandRef fileDialogRef_;
  NUVDialog* parentWindow_ = nullptr;
  NUVCommandRef parentWindowRef_;
  int direction_ = ImportDirection;
  NUVFmuDLNameImpExp_ImportStatus importStatus_;
  NUVFmuDLNameImpExp_ExportStatus exportStatus_;
};
