// NUVFmuDLNameImpExp.cpp
#include "NUVFmuDLNameImpExp.h"

#include <cstdint>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDialog.h"
#include "NUVDlgNotify.h"
#include "NUVDlgServices.h"
#include "NUVDlgStdFile.h"
#include "NUVDlgStyles.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameTextFiles.h"
#include "NUVLogicalPath.h"
#include "NUVMsgCatalog.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"
#include "NUVTrace.h"

// Imports or exports DLNames through a text file the user picks. The constructor fixes the
// direction, connects the file dialog's buttons and shows it; the work then happens in OnImportOK
// or OnExportOK. Completed runs and cancellations end in Finish, which hides the dialog and sends
// the direction's status notification to the father. An import file that cannot be opened or holds
// nothing, or a declined replacement, returns without Finish, so the dialog stays up for another
// choice. Windows are kept as a pointer with a reference beside it, because they can be destroyed
// while this command lives.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameImpExp_ImportStatus, NUVNotification::MetaObject())
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameImpExp_ExportStatus, NUVNotification::MetaObject())
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameImpExp, NUVCommand::MetaObject())

namespace {

// The notification classes are known to the object model once the library is loaded.
[[maybe_unused]] const NUVMetaClass* const kImportStatusMeta = NUVFmuDLNameImpExp_ImportStatus::MetaObject();
[[maybe_unused]] const NUVMetaClass* const kExportStatusMeta = NUVFmuDLNameImpExp_ExportStatus::MetaObject();

constexpr const char* kCatalog = "NUVFmuDLNameImpExp";
constexpr NUVStyle kErrorStyle = NUVDlgStyles::ErrorBox;
constexpr NUVStyle kWarningStyle = NUVDlgStyles::WarningBox;
// Compared with the export call's own return value. It is positive, so FAILED would not catch it;
// a failing close reports a full disk as NUV_E_DISK_FULL instead.
constexpr int kDiskFull = 112;
constexpr int kCancelled = 0;
// Import status: 0 cancelled, 1 done with some names already there, 2 done with none.
constexpr int kDoneSomeExisted = 1;

NUVUnicodeString Text(const char* key, const char* defaultText) {
  return NUVMsgCatalog::BuildMessage(kCatalog, key, nullptr, 0, NUVUnicodeString(defaultText));
}

// A name as a box shows it: a refused line's raw text may hold control characters, which would
// reach a terminal as they are (retitle it, redraw it), and bytes that are not UTF-8. Those are
// written as \xHH (the byte), C1 controls as \u00HH; a tab stays.
NUVUnicodeString Shown(const NUVUnicodeString& name) {
  static const char digits[] = "0123456789ABCDEF";
  NUVUnicodeString shown;
  // Writes the prefix and the value's low byte as two hex digits: 0x1B gives 1 and B, so "\x1B".
  auto escape = [&](const char* prefix, unsigned int value) {
    shown += prefix;
    shown.Append(static_cast<char16_t>(digits[(value >> 4) & 0xF]));
    shown.Append(static_cast<char16_t>(digits[value & 0xF]));
  };
  for (int i = 0; i < name.GetLengthInChar(); ++i) {
    const char16_t c = name[i];
    if ((c < 0x20 && c != u'\t') || c == 0x7F) escape("\\x", c);
    else if (c >= 0x80 && c <= 0x9F) escape("\\u00", c);
    else if (c >= 0xDC80 && c <= 0xDCFF) escape("\\x", c - 0xDC00);  // a byte that is not UTF-8
    else shown.Append(c);
  }
  return shown;
}

// A warning's text followed by the first names of the list, each after a "\n".
NUVUnicodeString WithNames(NUVUnicodeString text, const NUVListValNUVUnicodeString& names) {
  // The list counts from 1. Names beyond ListedNames are left out of the box without a mark.
  for (int i = 1; i <= names.Size() && i <= NUVFmuDLNameImpExp::ListedNames; ++i) {
    text.Append(u'\n');
    text += Shown(names[i]);
  }
  return text;
}

}  // namespace

NUVFmuDLNameImpExp_ImportStatus::NUVFmuDLNameImpExp_ImportStatus() : NUVNotification(0) {}
NUVFmuDLNameImpExp_ImportStatus::~NUVFmuDLNameImpExp_ImportStatus() = default;
NUVFmuDLNameImpExp_ExportStatus::NUVFmuDLNameImpExp_ExportStatus() : NUVNotification(0) {}
NUVFmuDLNameImpExp_ExportStatus::~NUVFmuDLNameImpExp_ExportStatus() = default;

NUVFmuDLNameImpExp::NUVFmuDLNameImpExp(NUVDialog* parent, const NUVString& key, int style)
    : NUVCommand(key, parent), parentWindow_(parent), parentWindowRef_(parent) {
  static NUVTrace trace("FMUDLNAME", "STDOUT", 1024);  // the administration classes' channel
  // Other style bits are masked off. With neither direction bit the command imports; with the
  // export bit, alone or together with the import bit, it exports.
  const int direction = style & (ImportDirection | ExportDirection);
  direction_ = (direction == 0 || direction == ImportDirection) ? ImportDirection : ExportDirection;
  const bool import = direction_ == ImportDirection;
  // Export uses the open style too, and asks about an existing file itself in ConfirmReplace.
  fileDialog_ = new NUVDlgStdFile(parent, import ? "FSB_import" : "FSB_export", NUVDlgFile::OpenStyle);
  fileDialogRef_ = NUVCommandRef(fileDialog_);
  fileDialog_->SetFather(this);
  fileDialog_->SetTitle(import ? Text("Import.Title", "Import DLNames") : Text("Export.Title", "Export DLNames"));
  fileDialog_->SetOKTitle(import ? Text("OKImport.Title", "Import") : Text("OKExport.Title", "Export"));
  // The direction is settled here once, so each OK handler can assume its own.
  AddAnalyseNotificationCB(fileDialog_, fileDialog_->GetDiaOKNotification(),
                           import ? &NUVFmuDLNameImpExp::OnImportOK : &NUVFmuDLNameImpExp::OnExportOK);
  AddAnalyseNotificationCB(fileDialog_, fileDialog_->GetDiaCANCELNotification(), &NUVFmuDLNameImpExp::OnFileCancel);
  AddAnalyseNotificationCB(fileDialog_, fileDialog_->GetWindCloseNotification(), &NUVFmuDLNameImpExp::OnFileCancel);
  NUVFmuDLNameSetTextFileFilter(fileDialog_);
  // Shown last, when the titles, callbacks and filter are in place.
  fileDialog_->SetVisibility(NUVDialog::Shown);
}

NUVFmuDLNameImpExp::~NUVFmuDLNameImpExp() {
  // FileDialog answers null when the window is already gone, so it is not destroyed twice.
  if (NUVDlgStdFile* dialog = FileDialog()) dialog->RequestDelayedDestruction();
}

// The raw pointer is never cleared; only the reference tells whether it may still be used, so
// other methods go through here.
NUVDlgStdFile* NUVFmuDLNameImpExp::FileDialog() const { return fileDialogRef_.IsAlive() ? fileDialog_ : nullptr; }

// Null once the parent is destroyed; the boxes are then built without a parent.
NUVDialog* NUVFmuDLNameImpExp::ParentWindow() const { return parentWindowRef_.IsAlive() ? parentWindow_ : nullptr; }

// Serves both the Cancel button and the closing of the window.
void NUVFmuDLNameImpExp::OnFileCancel(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (direction_ == ImportDirection) {
    importStatus_.SetStatus(kCancelled);
    Finish(&importStatus_);
  } else {
    exportStatus_.SetStatus(kCancelled);
    Finish(&exportStatus_);
  }
}

void NUVFmuDLNameImpExp::Finish(NUVNotification* status) {
  // Taken before the notification, since the father's reaction may end this command and members
  // must not be touched after that.
  NUVCommandRef self(this);
  if (NUVDlgStdFile* dialog = FileDialog()) dialog->SetVisibility(NUVDialog::Hidden);
  SendNotification(GetFather(), status);
  // The father may have asked for this command's destruction: it happens after this callback.
  if (!self.IsAlive()) return;
  // The dialog is handed to the father, so it no longer hangs from this finished command.
  if (NUVDlgStdFile* dialog = FileDialog()) dialog->SetFather(GetFather());
}

// Blocks until the user closes the box. Title comes before text here, but DisplayBlocked takes the
// text first.
void NUVFmuDLNameImpExp::ShowBox(const char* key, std::uint64_t style, const NUVUnicodeString& title,
                                 const NUVUnicodeString& text) {
  auto* box = new NUVDlgNotify(ParentWindow(), key, style);
  box->SetFather(this);
  box->DisplayBlocked(text, title);
  // The box outlives this call until its delayed destruction, so it is moved off this command
  // first.
  box->SetFather(GetFather());
  box->RequestDelayedDestruction();
}

// Errors are only recorded along the way and shown in one box at the end. Finish runs after an
// error as well; only a refused replacement returns early and keeps the dialog open.
void NUVFmuDLNameImpExp::OnExportOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVDlgStdFile* dialog = FileDialog();
  NUVUnicodeString path;
  if (dialog) dialog->GetSelection(path);
  // Done before the replace question, so that it concerns the file really written: "list" becomes
  // "list.txt" and "list.dat" becomes "list.dat.txt". An empty selection becomes ".txt", which is
  // not absolute and ends in the open error.
  if (NUVDlgServices::GetFileExtensionName(path) != NUVUnicodeString("txt")) path += ".txt";
  // A file that exists is replaced only when the person says so; after No the box stays open.
  if (NUVFmuDLNameIsAbsolutePath(path) && !ConfirmReplace(path)) return;

  // Null means success so far; a later error replaces an earlier one.
  const char* errorKey = nullptr;
  const char* errorText = nullptr;
  auto error = [&](const char* key, const char* text) {
    errorKey = key;
    errorText = text;
  };
  unsigned int descriptor = 0;
  // A selection that names no absolute file (OK without a choice) opens nothing.
  if (!NUVFmuDLNameIsAbsolutePath(path) || FAILED(NUVFOpen(path, "w", descriptor))) {
    error("Error.Export.CannotOpenFile.Text", "Cannot open this file.\nYou must enter a different file name.");
  } else {
    unsigned int count = 0;
    const HRESULT rc = NUVSysExportDLNames(descriptor, count);
    if (rc == E_FAIL) error("Error.Export.CannotGetDLNameDefinition.Text", "Cannot get DLName definition.");
    else if (rc == kDiskFull) error("Error.Export.DiskFull.Text", "Disk Full.");
    else if (rc != 0) error("Error.Export.CannotWriteFile.Text", "Cannot write to this file.\nYou must enter a different file name.");
    // Counting this as an error makes the write be discarded, so an empty export does not replace
    // the chosen file.
    if (count == 0) error("Error.Export.NothingToExport.Text", "Nothing To Export.");
    // The host puts the file in place when it is closed: after an error the write is discarded, so
    // the file chosen keeps what it held, and a close that fails is the export's failure.
    if (errorKey) {
      // The descriptor is given up exactly once, by a discard or by a close.
      NUVFDiscard(descriptor);
    } else if (const HRESULT closed = NUVFClose(descriptor); FAILED(closed)) {
      if (closed == NUV_E_DISK_FULL) error("Error.Export.DiskFull.Text", "Disk Full.");
      else error("Error.Export.CannotWriteFile.Text", "Cannot write to this file.\nYou must enter a different file name.");
    }
  }
  if (errorKey) ShowBox("error_export", kErrorStyle, Text("Error.Export.Title", "Error Export DLNames"),
                        Text(errorKey, errorText));
  Finish(&exportStatus_);
}

bool NUVFmuDLNameImpExp::ConfirmReplace(const NUVUnicodeString& path) {
  NUVStat64 status;
  // True without a question when nothing is found at the path or it is a directory; a directory is
  // then left to the open call.
  if (FAILED(NUVGetFileInfo(path.ConvertToChar().c_str(), status)) || (status.mode & NUVStatDirectoryBit)) return true;
  NUVOwnedString folder, name;
  // The question shows the bare file name, or the whole path when it cannot be split.
  const NUVUnicodeString shown = SUCCEEDED(NUVSplitPath(path, folder.Out(), name.Out())) && name.IsPresent() ? name.Value() : path;
  NUVCommandRef self(this);
  auto* question = new NUVDlgNotify(ParentWindow(), "replace_export", NUVDlgStyles::QuestionYesNoBox);
  question->SetFather(this);
  const int answer = question->DisplayBlocked(
      shown + Text("Export.Replace.Text", " already exists.\nDo you want to replace it?"),
      Text("Export.Title", "Export DLNames"));
  question->RequestDelayedDestruction();
  // If the command was destroyed while the question was open, this answers false and the caller
  // returns without touching a member. Any answer other than Yes also counts as No.
  return self.IsAlive() && answer == NUVDlgNotify::YesButton;
}

void NUVFmuDLNameImpExp::OnImportOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  NUVDlgStdFile* dialog = FileDialog();
  NUVUnicodeString path;
  if (dialog) dialog->GetSelection(path);

  unsigned int descriptor = 0;
  if (!NUVFmuDLNameIsAbsolutePath(path) || FAILED(NUVFOpen(path, "r", descriptor))) {
    ShowBox("error_import", kErrorStyle, Text("Error.Import.Title", "Error Import DLNames"),
            Text("Error.Import.CannotOpenFile.Title", "Cannot open this file.\nYou must enter a different file name."));
    return;
  }
  // The repository mode goes to the import call and later selects the wording of the warning about
  // existing names.
  char mode = 0;
  NUVSettingRepository::GetMode(mode);
  NUVUnicodeString* names = nullptr;
  int* statuses = nullptr;
  unsigned int count = 0;
  // Names and statuses come back as parallel arrays of count entries, which this method must
  // release.
  NUVSysImportDLNames(mode, 16, descriptor, 0, names, statuses, count);
  // Frees the names when the method returns, on the early return too.
  NUVOwnedStringValues ownedNames(names);
  NUVListValNUVUnicodeString imported, existed, failed;
  // Status 0 is imported, 1 already existed, anything else refused. Null arrays are skipped
  // whatever the count says.
  for (unsigned int i = 0; i < count && names && statuses; ++i) {
    if (statuses[i] == 0) imported.Append(names[i]);
    else if (statuses[i] == 1) existed.Append(names[i]);
    else failed.Append(names[i]);
  }
  // The statuses are not read after this point; the three lists carry the result.
  NUVReleaseIntArray(statuses);
  // Closed before any box opens, so the file is not held while the user reads.
  NUVFClose(descriptor);

  if (count == 0) {
    ShowBox("error_import", kErrorStyle, Text("Error.Import.Title", "Error Import DLNames"),
            Text("Error.Import.EmptyFile.Title", "The file is empty.\nYou must enter a different name."));
    return;
  }
  // Existing and refused names are both told, each warning with its own names.
  const NUVUnicodeString warningTitle = Text("Warning.Import.Title", "Warning Import DLNames");
  // Mode 'u' reports existing names as not imported, any other mode as overwritten. Overwritten
  // names still go in the existed list, not the imported one.
  if (existed.Size() > 0) {
    const NUVUnicodeString text =
        mode == 'u' ? Text("Warning.Import.DLNameAllreadyExists.Title",
                           "One or several dlname(s) allready exist.\nThese items are not imported.")
                    : Text("Warning.Import.DLNameAllreadyExistsOverWrite.Title",
                           "One or several dlname(s) allready exist.\nThese items are overwritten (Administrator mode).");
    ShowBox("error_import", kWarningStyle, warningTitle, WithNames(text, existed));
  }
  if (failed.Size() > 0)
    ShowBox("error_import", kWarningStyle, warningTitle,
            WithNames(Text("Warning.Import.CannotImportDlname.Title",
                           "One or several dlname(s) cannot be imported.\nThese items are ignored."),
                      failed));

  // Refused names do not change the status: three imported and one refused with none existing
  // gives 2. The father is not sent the refused names, which appear only in the warning box.
  importStatus_.SetStatus(existed.Size() > 0 ? kDoneSomeExisted : 2);
  if (existed.Size() > 0) importStatus_.SetExistedList(existed);
  importStatus_.SetImportedList(imported);
  Finish(&importStatus_);
}
