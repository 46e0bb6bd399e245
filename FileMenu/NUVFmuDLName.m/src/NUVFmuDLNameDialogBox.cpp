// NUVFmuDLNameDialogBox.cpp
// The DLName file dialog: window, DLName tree, deferred folder listing, selection and confirmation.
#include "NUVFmuDLNameDialogBox.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "NUVApplication.h"
#include "NUVApplicationFrame.h"
#include "NUVDLNameRegistry.h"
#include "NUVDialogProtected.h"
#include "NUVDlgIconNames.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgStyles.h"
#include "NUVDlgCombo.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVDocEnvManager.h"
#include "NUVDocEnvSettings.h"
#include "NUVDocForUser.h"
#include "NUVIDocId.h"
#include "NUVDocument.h"
#include "NUVFiles.h"
#include "NUVFolderWatch.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuDLNameFilterPattern.h"
#include "NUVFmuDLNameMessageBoxes.h"
#include "NUVFmuDLNameSortedView.h"
#include "NUVFmuDLNameToolsFileView.h"
#include "NUVFmuDLNameTree.h"
#include "NUVFMNotify.h"
#include "NUVFmuDevelFlags.h"
#include "NUVFmuDocGUI.h"
#include "NUVFmuDocEnv.h"
#include "NUVFmuEnvironments.h"
#include "NUVFmuFileDocEnv.h"
#include "NUVFmuFilePreviewFrame.h"
#include "NUVFmuPath.h"
#include "NUVFmuPreferences.h"
#include "NUVFmuPrivateServices.h"
#include "NUVFmuServices.h"
#include "NUVFmuSort.h"
#include "NUVInterfaceRef.h"
#include "NUVLogicalPath.h"
#include "NUVMngtMultiList.h"
#include "NUVMsgCatalog.h"
#include "NUVObjectModelerServices.h"
#include "NUVRelease.h"
#include "NUVToken.h"

// Lets the user choose files in the folder of a DLName, or a name to save a document under, and
// hands back logical paths built from both. The combo, Up button, list and search set
// currentDLName_ and ask for a listing; the list selection and the name editor set selectedNames_;
// OK checks these names before it tells the father. Listings are deferred: RequestListing marks
// one as pending, OnIdle runs ListFolder, and ShowSorted shows its records_. When no DLName exists
// the constructor stops early and builds an error text instead.
NUVFMU_DLNAME_CLASS_IMPL(NUVFmuDLNameDialogBox, NUVDlgDialog::MetaObject())

namespace {

using Tree = NUVFmuDLNameTree;
using Env = NUVDocEnvSettings;
using Styles = NUVDlgStyles;

constexpr const char* kCatalog = "NUVFmuDLNameDialogBox";

// The texts every instance shows, built by the first instance and released by the last.
enum SharedText { FolderText, TitleName, TitleSize, TitleType, TitleModified, SharedTextCount };
// Raised by each constructor, also one that ends with the error layout, and lowered by each
// destructor, so the texts live as long as one dialog does.
int instanceCount = 0;
NUVUnicodeString* sharedTexts[SharedTextCount] = {};
// Numbers the keys of the file lists. A replaced list is destroyed with a delay, so the old and
// the new one exist side by side for a while and need different keys under the same frame.
int fileListCounter = 0;

NUVUnicodeString Message(const char* key, const char* defaultText) {
  return NUVMsgCatalog::BuildMessage(kCatalog, key, nullptr, 0, defaultText);
}

// Attribute value, 0 when it has none.
int Setting(int attribute) { return NUVDocEnvSettings::Get(attribute); }

bool IsTreeMode() { return Tree::IsTreeMode(); }

// The name pattern typed into the file-name editor.
struct NamePattern {
  // False when the text holds no star: it is then an ordinary file name and filters nothing.
  bool present = false;
  bool startsOpen = false;
  bool endsOpen = false;
  // The texts between the stars, in order; empty for a text made of stars alone, which lets every
  // name pass.
  std::vector<NUVUnicodeString> pieces;
};

// Cuts the editor's text at its stars. "ab*c*" gives the pieces "ab" and "c" with startsOpen false
// and endsOpen true. Once a star is found the text cannot be empty, so reading its first and last
// character is within range.
NamePattern ReadNamePattern(const NUVUnicodeString& text) {
  NamePattern p;
  if (text.SearchChar(u'*') < 0) return p;
  p.present = true;
  p.startsOpen = text[0] == u'*';
  p.endsOpen = text[text.GetLengthInChar() - 1] == u'*';
  NUVToken token(text);
  for (NUVUnicodeString t = token.GetNextToken("*"); !t.IsEmpty(); t = token.GetNextToken("*")) p.pieces.push_back(t);
  return p;
}

// Tests the fixed ends first, then looks for the pieces from left to right. For "ab*cd" and the
// name "abxcd", "ab" stands at 0 and "cd" at 5 - 2 = 3, and the pass below finds them in that
// order.
bool PassesNameTest(const NUVUnicodeString& name, const NamePattern& p) {
  if (!p.present || p.pieces.empty()) return true;
  const NUVUnicodeString& first = p.pieces.front();
  const NUVUnicodeString& last = p.pieces.back();
  if (!p.startsOpen && name.SearchSubString(first, 0) != 0) return false;
  if (!p.endsOpen) {
    int at = name.GetLengthInChar() - last.GetLengthInChar();
    if (at < 0 || name.SubString(at, last.GetLengthInChar()) != last) return false;
  }
  // The ordered pass also keeps two pieces from sharing characters: "ab*bc" meets both end tests
  // on "abc", but after "ab" the search goes on from 2 and finds no "bc".
  int from = 0;
  for (const NUVUnicodeString& piece : p.pieces) {
    int at = name.SearchSubString(piece, from);
    if (at < 0) return false;
    from = at + piece.GetLengthInChar();
  }
  return true;
}

bool EndsWith(const NUVUnicodeString& text, const NUVUnicodeString& end, bool ignoreCase) {
  // Negative when the text is shorter than the ending, which then cannot match.
  int at = text.GetLengthInChar() - end.GetLengthInChar();
  if (at < 0) return false;
  NUVUnicodeString tail = text.SubString(at, end.GetLengthInChar());
  return ignoreCase ? tail.Lowered() == end.Lowered() : tail == end;
}

// Adds a record for every entry of directory that passes the type and name tests: a file (plain
// listing: any entry) with its size and time. The statuses of a batch of names are read in one call,
// started before the records of the batch before are added, so that the workers read while this
// thread adds, and while the folder's names are still read (NUVOpenDirectoryReading); a failed call
// (the person cancelled the read) ends the listing with its result.
HRESULT AddFolderEntries(NUVFmuDLNameToolsFileView* view, NUVDirectory* directory, const NUVFmuDLNameFilterPattern& types,
                         const NamePattern& pattern, bool plainListing) {
  using View = NUVFmuDLNameToolsFileView;
  constexpr std::size_t kBatch = 16384;
  const NUVUnicodeString dot("."), dotdot("..");
  // The three vectors run in parallel: entry i of statuses and results belongs to names[i]. A
  // started read holds pointers into them, so they must not be resized before the read is
  // finished. That is why there are two batches, one being filled while the other is read.
  struct Batch {
    std::vector<NUVUnicodeString> names;
    std::vector<NUVStat64> statuses;
    std::vector<HRESULT> results;
    NUVDirectoriesStatusesRead* read = nullptr;
  };
  Batch batches[2];
  Batch* filling = &batches[0];
  Batch* started = nullptr;  // the batch whose statuses the workers read
  auto start = [&](Batch& b) -> HRESULT {
    // A plain listing shows names without size or date, so no status is read for it; an empty
    // batch has nothing to ask.
    if (plainListing || b.names.empty()) return S_OK;
    // Both vectors get their full size here, before their addresses go into the request.
    b.statuses.assign(b.names.size(), NUVStat64());
    b.results.assign(b.names.size(), S_OK);
    const NUVDirectoryStatuses request{directory, b.names.data(), b.names.size(), b.statuses.data(), b.results.data()};
    return NUVStartDirectoriesStatuses(&request, 1, b.read);
  };
  auto add = [&](Batch& b) -> HRESULT {
    // The statuses and results may be used only after the read is finished; until then the workers
    // may still be writing them.
    const HRESULT rc = NUVFinishDirectoriesStatuses(b.read);
    if (FAILED(rc)) return rc;
    for (std::size_t i = 0; i < b.names.size(); ++i) {
      if (plainListing) {
        View::AddRecord(view, b.names[i], NUVUnicodeString(), NUVUnicodeString(), View::EntryKind, NUVUnicodeString(), 0,
                        NUVTime(0));
        continue;
      }
      // Entries whose status could not be read are left out, and so are folders: the folder rows
      // of the list come from the sub-DLNames that ListFolder adds.
      if (FAILED(b.results[i]) || (b.statuses[i].mode & NUVStatDirectoryBit)) continue;
      View::AddRecord(view, b.names[i], NUVUnicodeString(), NUVUnicodeString(), View::FileKind,
                      GetFileExtensionName(b.names[i]), View::SizeInKB(b.statuses[i].size), NUVTime(b.statuses[i].mtime));
    }
    // Empties the batch for its next filling; the vector keeps its capacity, so the names are not
    // reallocated from nothing.
    b.names.clear();
    return S_OK;
  };
  // The filled batch's statuses start, then the records of the one started before are added.
  auto flush = [&]() -> HRESULT {
    HRESULT rc = start(*filling);
    if (SUCCEEDED(rc) && started) rc = add(*started);
    if (FAILED(rc)) {
      // The workers write into the vectors of batches, which are local to this function, so no
      // read may still be running when it returns.
      for (Batch& b : batches) NUVFinishDirectoriesStatuses(b.read);  // a read started is finished, unused
      return rc;
    }
    started = filling;
    filling = filling == &batches[0] ? &batches[1] : &batches[0];
    return S_OK;
  };
  filling->names.reserve(kBatch);
  NUVDirEntry entry;
  int end = 0;
  HRESULT read = S_OK;
  while (SUCCEEDED(read = NUVReadDirectory(directory, entry, end, 0)) && !end) {
    const NUVUnicodeString& name = entry.name;
    if (name == dot || name == dotdot) continue;
    if (!types.Accepts(name) || !PassesNameTest(name, pattern)) continue;
    filling->names.push_back(name);
    if (filling->names.size() == kBatch)
      if (const HRESULT rc = flush(); FAILED(rc)) return rc;
  }
  if (read == NUV_E_CANCELLED) {  // the names still coming were cancelled: so is the listing
    for (Batch& b : batches) NUVFinishDirectoriesStatuses(b.read);
    return read;
  }
  // Sends off the last, partly filled batch. With 40000 accepted names the first flush starts
  // batch 0, the second starts batch 1 and adds batch 0, and this one starts the remaining 7232
  // names in batch 0 and adds batch 1. The line below then adds batch 0.
  if (const HRESULT rc = flush(); FAILED(rc)) return rc;
  return started ? add(*started) : S_OK;
}

}  // namespace

// ---- construction and destruction ---------------------------------------------------------------

NUVFmuDLNameDialogBox::NUVFmuDLNameDialogBox(NUVDialog* parent, const NUVString& name, std::uint64_t style,
                                             NUVDocument* document)
    : NUVDlgDialog(parent, name, (style & ~ChooserStyle) | MultipleSelectionStyle),
      document_(document) {
  // Fixed for the life of the dialog: BuildWidgets creates no Details button in this case, and
  // ListFolder adds neither statuses nor sub-DLNames.
  plainListing_ = NUVFmuDevelFlags::IsDLNameNewUI() && !Tree::IsTreeMode();
  AcquireSharedTexts();
  // Must come before ChooseInitialDLName, which reads the last used DLName from preferences_.
  FindPreferences(parent, name);
  // 0 chooses existing files, 1 is Save As. The preview and the read-only button are built in mode
  // 0 alone, so code that uses them tests the mode or the pointer.
  mode_ = (style & SaveAsStyle) ? 1 : 0;
  AddResourcePath(kCatalog, "Titles");
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &NUVFmuDLNameDialogBox::OnWindowClose);

  LoadDLNames();
  // Without a DLName none of the usual widgets is built. The methods an owner can call therefore
  // test dlnameCount_ or the widget they need before they do anything.
  if (dlnameCount_ == 0) {
    BuildErrorLayout();
    return;
  }

  RegisterDialogHandlers();
  ChooseInitialDLName();
  details_ = !plainListing_ && Setting(Env::FileView) != Env::ListView;
  const int fileTypes = mode_ == 0 ? ReadDefaultFileTypes() : BuildSaveAsData();

  BuildWidgets();
  FillDLNameCombo();
  SetViewButtons();
  // The dialog itself is given the multiple-selection style in every case; whether the list
  // accepts several files depends on the style the caller passed.
  if (mode_ == 0) fileListStyle_ = (style & MultipleSelectionStyle) ? NUVDlgMultiList::MultipleSelection : 0;
  BuildFileList(detailsButton_ && details_);
  FillFileTypes(fileTypes);
  SetModeTexts();

  // On this branch a listing is asked for at once, and skipOnce_ lets the first idle event pass
  // without doing it. On the other branch SetVisibility can ask for it when the dialog is shown.
  if (!NUVFmuPrivateServices::IsNormalOrRecordGE(17)) {
    skipOnce_ = true;
    RequestListing();
  }

  // Registered after the widgets have their first values, so that filling them cannot run a
  // handler on a half-built dialog.
  RegisterWidgetHandlers();
  PlaceWindow();
  // ListFolder and ShowSorted do nothing while records_ is null, so no listing can take place
  // before this point.
  records_ = std::make_shared<NUVFmuDLNameSortedView>();
}

NUVFmuDLNameDialogBox::~NUVFmuDLNameDialogBox() {
  if (--instanceCount == 0)
    for (NUVUnicodeString*& text : sharedTexts) NUVReleaseString(text);
  // The subscription holds a bare pointer to this dialog, so it must be gone before the object is;
  // an idle event would otherwise reach freed memory.
  if (subscribed_ && NUVApplication::MainApplication()) {
    NUVApplication::MainApplication()->RemoveSubscribe(NUVApplication::IdleEvent, this);
    subscribed_ = false;
  }
  // Stops the watch and also removes the watch subscription, which holds the same bare pointer.
  WatchFolder(nullptr);
  if (!NUVFmuPrivateServices::IsNormalOrRecordGE(38) && !currentDLName_.IsEmpty())
    NUVFmuServices::SetFmuCurrentDirectory(currentDLName_, NUVFmu::NUVFmuDLNameDocEnv);
  ReleaseSelectedNames();
  filterPatterns_.RemoveAll();
  filterLabels_.RemoveAll();
}

NUVString NUVFmuDLNameDialogBox::GetResourceFilename(int i) const {
  if (i == 0) return kCatalog;
  return NUVDlgDialog::GetResourceFilename(i - 1);
}

void NUVFmuDLNameDialogBox::AcquireSharedTexts() {
  if (instanceCount++ != 0) return;
  sharedTexts[FolderText] = NUVNewString(Message("Folder.texte", "Folder"));
  sharedTexts[TitleName] = NUVNewString(Message("Title.Name", "Name"));
  sharedTexts[TitleSize] = NUVNewString(Message("Title.Size", "Size"));
  sharedTexts[TitleType] = NUVNewString(Message("Title.Type", "Type"));
  sharedTexts[TitleModified] = NUVNewString(Message("Title.Modified", "Modified"));
}

void NUVFmuDLNameDialogBox::FindPreferences(NUVDialog* parent, const NUVString& name) {
  NUVString key;
  // Without a key preferences_ stays as it was; the places that read or write a preference test it
  // first.
  if (SUCCEEDED(NUVFmuPreferences::ComputeKey(parent, NUVFmu::NUVFmuDLNameDocEnv, name, key)))
    NUVFmuPreferences::GetAnchor(key, preferences_);
}

void NUVFmuDLNameDialogBox::LoadDLNames() {
  const NUVListValNUVUnicodeString list = Tree::AllDLNames(SortAlphabetically).names;
  if (list.Size() == 0) return;
  dlnameCount_ = list.Size();
  dlnames_ = std::make_unique<NUVUnicodeString[]>(static_cast<std::size_t>(dlnameCount_));
  // The list counts from 1 and the array from 0: list[1] becomes dlnames_[0]. This copy is what
  // the flat combo shows and what SetDirectory searches, whereas the tree combo asks the registry
  // again at each filling.
  for (int i = 0; i < dlnameCount_; ++i) dlnames_[i] = list[i + 1];
}

// OK and Cancel have two handlers each. Saving the geometry is separate from OnOK, so the window's
// place is stored even when OnOK refuses the names and the dialog stays open.
void NUVFmuDLNameDialogBox::RegisterDialogHandlers() {
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameDialogBox::OnOK);
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameDialogBox::OnGeometry);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &NUVFmuDLNameDialogBox::OnCancel);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &NUVFmuDLNameDialogBox::OnGeometry);
}

int NUVFmuDLNameDialogBox::ReadDefaultFileTypes() {
  NUVListValNUVUnicodeString extensions;
  NUVFmuServices::ListAvailableExtensions(extensions, 1);
  const int rows = NUVFmuServices::ComputeDefaultFilters(extensions, filterLabels_, filterPatterns_, 1);
  // The first pattern is the row FillFileTypes selects, so currentExtension_ starts in step with
  // the combo.
  if (filterPatterns_.Size() > 0) currentExtension_ = NUVFmuServices::GetExtensionFromFilter(filterPatterns_[1]);
  return rows;
}

void NUVFmuDLNameDialogBox::SetViewButtons() {
  if (upButton_) upButton_->SetIconName(NUVDlgIconNames::FolderUp);
  listButton_->SetIconName("I_FileView1");
  if (detailsButton_) detailsButton_->SetIconName("I_FileView2");
  searchButton_->SetIconName(NUVDlgIconNames::Search);
  if (detailsButton_ && details_) {
    detailsButton_->SetState(NUVDlgRadioButton::On);
  } else {
    listButton_->SetState(NUVDlgRadioButton::On);
    if (detailsButton_) detailsButton_->SetState(NUVDlgRadioButton::Off);
  }
}

// The combo shows labels when files are chosen and patterns in Save As. In both cases row r stands
// for filterPatterns_[r + 1], the rule by which other methods find the chosen type. The loops stop
// at the shorter of rows and the list, so a count that is too high reads nothing past the end.
void NUVFmuDLNameDialogBox::FillFileTypes(int rows) {
  if (mode_ == 0) {
    readOnlyButton_->SetState(NUVDlgCheckButton::Off, 1);
    for (int i = 1; i <= rows && i <= filterLabels_.Size(); ++i) fileTypeCombo_->SetLine(filterLabels_[i]);
  } else {
    if (UpperCaseNames()) proposedName_ = NUVFmuPath(proposedName_).GetUpperCasePath();
    fileNameEditor_->SetText(proposedName_, 0);
    for (int i = 1; i <= rows && i <= filterPatterns_.Size(); ++i) fileTypeCombo_->SetLine(filterPatterns_[i]);
  }
  fileTypeCombo_->SetVisibleTextWidth(30);
  fileTypeCombo_->SetVisibleTextHeight(10);
  fileTypeCombo_->SetSelect(0);
}

void NUVFmuDLNameDialogBox::SetModeTexts() {
  if (mode_ == 0) {
    SetTitle(Message("FileSelection", "File Selection"));
    // BuildWidgets keeps no member for these labels, so they are found by key; the keys here must
    // stay the same as the ones used there.
    Find("LookInLabel")->SetTitle(Message("LookIn", "Look in:    "));
    Find("FilesOfTypeLabel")->SetTitle(Message("FilesOfType", "Files of type:    "));
  } else {
    SetTitle(Message("SaveAs", "Save As"));
    Find("LookInLabel")->SetTitle(Message("SaveIn", "Save in:    "));
    Find("FilesOfTypeLabel")->SetTitle(Message("SaveAsType", "Save as type:   "));
  }
}

void NUVFmuDLNameDialogBox::PlaceWindow() {
  // These are the four settings that SaveGeometry writes on OK and Cancel.
  NUVDialogProtected::SetRectDimensionsWithSettingsPriority(this, Setting(Env::DialogX), Setting(Env::DialogY),
                                                          Setting(Env::DialogHeight), Setting(Env::DialogWidth));
}

void NUVFmuDLNameDialogBox::BuildErrorLayout() {
  auto* frame = new NUVDlgFrame(this, "Frame", Styles::Frame);
  Attach4Sides(frame);
  auto* editor = new NUVDlgEditor(frame, "ErrorEditor", Styles::MessageEditor);
  frame->Attach4Sides(editor);
  editor->SetText(Message("Titles.NoDLNameExists",
                          "The DLName environment is the current document environment but no DLName exists.\n"
                          "Please access the Document tab via the Tools->Options command in order to create your "
                          "DLNames using the Configure button.\n"
                          "If you do not intend to use DLNames, select the Folder document environment as your "
                          "current environment."));
  editor->SetVisibleTextWidth(60);
  SetTitle(Message("Titles.DLName", "DLName"));
  // RegisterDialogHandlers is not reached in this layout, so OK runs OnErrorOK, which sends
  // Cancel: the message is never taken for a chosen file.
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &NUVFmuDLNameDialogBox::OnErrorOK);
}

// Looks for a starting DLName in a fixed order: in Save As of a saved document the DLName of its
// folder, otherwise the stored preference; then, if that gave nothing, the current DLName of the
// session.
void NUVFmuDLNameDialogBox::ChooseInitialDLName() {
  NUVUnicodeString preferred;
  bool savedDocument = mode_ == 1 && document_ && document_->IsSaved();
  if (!savedDocument) {
    if (preferences_) preferences_->ReadPreference(1, preferred);
  } else {
    NUVUnicodeString fileName, folder;
    if (SUCCEEDED(ExploseUnicodeName(document_->StorageName(), fileName, folder)))
      preferred = Tree::PrintableOf(folder).value_or(NUVUnicodeString());
  }
  if (preferred.IsEmpty()) preferred = NUVFmuServices::GetFmuCurrentDLName(NUVFmu::NUVFmuDLNameDocEnv);
  currentDLName_.Reset();
  // With no preference at all currentDLName_ stays empty, and the filling of the combo takes its
  // first line instead.
  if (preferred.IsEmpty() || dlnameCount_ == 0) return;
  // The fallback when the preferred DLName is no longer defined. With A, B and C defined, "B"
  // gives index 1, while an unknown "X" leaves A as the current one.
  currentDLName_ = dlnames_[0];
  for (int i = 0; i < dlnameCount_; ++i) {
    if (dlnames_[i] == preferred) {
      currentDLName_ = dlnames_[i];
      currentIndex_ = i;
      break;
    }
  }
}

// Prepares the proposed name and the file types, and returns the number of types. An embedded
// document gets no proposed name, so the editor starts empty.
int NUVFmuDLNameDialogBox::BuildSaveAsData() {
  if (!document_) return 0;
  NUVUnicodeString fullName, type;
  GetUnicodeName(document_, fullName, type);
  // Kept so that OnSelectFileType can later cut just this extension off the name before it adds
  // another.
  currentExtension_ = type;
  if (!document_->IsEmbedded()) {
    NUVUnicodeString name, folder;
    if (NUVFmuPrivateServices::IsNormalOrRecordGE(26)) {
      NUVInterfaceRef<NUVIDocId> id;
      document_->GetDocId(id.Out());
      NUVFmuServices::GetDocNameAndPath(id.Get(), name, folder);
    } else {
      ExploseUnicodeName(fullName, name, folder);
    }
    proposedName_ = name;
    NUVListValNUVUnicodeString names;
    names.Append(name);
    SetSelectedNames(names);
  }
  NUVListValNUVUnicodeString labels, formats;
  NUVFmuServices::GetExpTypMngrFormats(document_, labels, formats);
  // filterPatterns_ alone is filled here; filterLabels_ is not, which is why GetSelectedFileType
  // answers with the extension in Save As.
  filterPatterns_.RemoveAll();
  NUVFmuServices::GetSaveAsFormats(document_, formats, filterPatterns_);
  return filterPatterns_.Size();
}

void NUVFmuDLNameDialogBox::BuildWidgets() {
  auto* frame = new NUVDlgFrame(this, "Frame", Styles::MainFrame);
  Attach4Sides(frame);
  frame->SetGridRowResizable(1);
  frame->SetGridColumnResizable(1);

  auto* lookIn = new NUVDlgFrame(frame, "LookInFrame", Styles::Frame);
  lookIn->SetGrid(0, 0, 1, 2, Styles::JustifyStretch);
  auto* lookInLabel = new NUVDlgLabel(lookIn, "LookInLabel", 0);
  lookInLabel->SetGrid(0, 0);
  dlnameCombo_ = new NUVDlgCombo(lookIn, "DLNameCombo", Styles::DropDownCombo);
  dlnameCombo_->SetGrid(0, 1);
  // Counts the columns as buttons are added, so that a button left out leaves no gap: with Up and
  // Details the Search button gets column 5, with neither it gets column 3.
  int column = 2;
  if (IsTreeMode()) {
    upButton_ = new NUVDlgPushButton(lookIn, "UpButton", 0);
    upButton_->SetGrid(0, column++);
  }
  listButton_ = new NUVDlgRadioButton(lookIn, "ListButton", 0);
  listButton_->SetGrid(0, column++);
  if (!plainListing_) {
    detailsButton_ = new NUVDlgRadioButton(lookIn, "DetailsButton", 0);
    detailsButton_->SetGrid(0, column++);
  }
  searchButton_ = new NUVDlgPushButton(lookIn, "SearchButton", 0);
  searchButton_->SetGrid(0, column++);

  auto* listPreview = new NUVDlgFrame(frame, "FileListPreviewFrame", Styles::Frame);
  listPreview->SetGrid(1, 0, 1, 2, Styles::JustifyStretch);
  fileListFrame_ = new NUVDlgFrame(listPreview, "FileListFrame", Styles::Frame);
  fileListFrame_->SetGrid(0, 0, 1, 1, Styles::JustifyStretch);
  // Save As has no preview, so previewFrame_ is tested wherever it is used.
  if (mode_ == 0) {
    previewFrame_ = new NUVFmuFilePreviewFrame(listPreview, "PreviewFrame", Styles::Frame);
    previewFrame_->SetGrid(0, 1, 1, 1, Styles::JustifyStretch);
  }

  auto* fileNameLabel = new NUVDlgLabel(frame, "FileNameLabel", 0);
  fileNameLabel->SetGrid(2, 0, 1, 1, Styles::JustifyLabel);
  auto* typeLabel = new NUVDlgLabel(frame, "FilesOfTypeLabel", 0);
  typeLabel->SetGrid(3, 0, 1, 1, Styles::JustifyLabel);
  auto* nameType = new NUVDlgFrame(frame, "FileNameTypeFrame", Styles::Frame);
  nameType->SetGrid(2, 1, 2, 1, Styles::JustifyStretch);
  auto* nameFrame = new NUVDlgFrame(nameType, "FileNameFrame", Styles::Frame);
  nameFrame->SetGrid(0, 0);
  fileNameEditor_ = new NUVDlgEditor(nameFrame, "FileNameEditor", 0);
  nameFrame->Attach4Sides(fileNameEditor_);
  fileNameEditor_->SetCompletionSource(
      [this](const NUVUnicodeString& typed, std::size_t max) { return CompletionsOf(typed, max); });
  auto* typeFrame = new NUVDlgFrame(nameType, "FilesOfTypeFrame", Styles::Frame);
  typeFrame->SetGrid(1, 0);
  fileTypeCombo_ = new NUVDlgCombo(typeFrame, "FilesOfTypeCombo", Styles::DropDownCombo);
  typeFrame->Attach4Sides(fileTypeCombo_);

  if (mode_ == 0) {
    auto* readOnly = new NUVDlgFrame(frame, "ReadOnlyFrame", Styles::Frame);
    readOnly->SetGrid(4, 1, 1, 1, Styles::JustifyStretch);
    readOnlyButton_ = new NUVDlgCheckButton(readOnly, "OpenAsReadOnlyCheckButton", 0);
    readOnly->Attach4Sides(readOnlyButton_);
  }
}

void NUVFmuDLNameDialogBox::RegisterWidgetHandlers() {
  AddAnalyseNotificationCB(fileNameEditor_, fileNameEditor_->GetEditModifyNotification(),
                           &NUVFmuDLNameDialogBox::OnFileNameModify);
  AddAnalyseNotificationCB(fileNameEditor_, fileNameEditor_->GetEditModifyExtNotification(),
                           &NUVFmuDLNameDialogBox::OnFileNameEnter);
  AddAnalyseNotificationCB(fileTypeCombo_, fileTypeCombo_->GetComboSelectNotification(),
                           &NUVFmuDLNameDialogBox::OnSelectFileType);
  AddAnalyseNotificationCB(dlnameCombo_, dlnameCombo_->GetComboSelectNotification(),
                           &NUVFmuDLNameDialogBox::OnSelectCombo);
  // OnListButton reads the Details button to learn which view is wanted, so that button has no
  // handler of its own.
  AddAnalyseNotificationCB(listButton_, listButton_->GetRadBModifyNotification(), &NUVFmuDLNameDialogBox::OnListButton);
  AddAnalyseNotificationCB(searchButton_, searchButton_->GetPushBActivateNotification(),
                           &NUVFmuDLNameDialogBox::OnSearchButton);
  if (upButton_)
    AddAnalyseNotificationCB(upButton_, upButton_->GetPushBActivateNotification(), &NUVFmuDLNameDialogBox::OnUpButton);
}

// ---- the "Look in" combo -----------------------------------------------------------------------

HRESULT NUVFmuDLNameDialogBox::FillDLNameCombo() { return IsTreeMode() ? FillTreeCombo() : FillFlatCombo(); }

// Lays out the roots and, under the root it belongs to, the chain down to the current DLName. With
// roots A, B and D and B1 under B as the current one, the lines are A, B, B1 and D, and row 2 is
// selected. When the registry gives no roots the combo is left empty and E_FAIL is returned.
HRESULT NUVFmuDLNameDialogBox::FillTreeCombo() {
  if (!dlnameCombo_ || !upButton_) return E_FAIL;
  dlnameCombo_->ClearLine(-1);
  const Tree::Names roots = Tree::Roots(SortAlphabetically);
  if (!roots.answered || roots.names.Size() == 0) return E_FAIL;

  const Tree::Chain chain = Tree::ClimbToRoot(currentDLName_);
  const Tree::Layout layout = Tree::LookInLines(roots.names, chain);
  for (const Tree::Line& line : layout.lines) dlnameCombo_->SetLine(Tree::TreeLine(line), -1, NUVDlgCombo::Append);
  const int count = static_cast<int>(layout.lines.size());
  dlnameCombo_->SetVisibleTextHeight(count < 10 ? count : 10);

  int index = layout.currentLine;
  // No current DLName yet: the first line becomes it, so that a listing always has a DLName to
  // start from here.
  if (currentDLName_.IsEmpty() && count > 0) {
    currentDLName_ = layout.lines[0].name;
    index = 0;
  }
  currentIndex_ = index;
  dlnameCombo_->SetSelect(index);
  // Up leads only to a parent that is a DLName: a damaged store may name one that is not.
  upButton_->SetSensitivity(chain.Depth() > 0 && Tree::IsDLName(chain.Parent()) ? Sensitive : Insensitive);
  return S_OK;
}

HRESULT NUVFmuDLNameDialogBox::FillFlatCombo() {
  if (!dlnameCombo_) return E_FAIL;
  dlnameCombo_->ClearLine(-1);
  // Row i is dlnames_[i], so currentIndex_ serves both as an index of the array and as the
  // selected row.
  for (int i = 0; i < dlnameCount_; ++i) dlnameCombo_->SetLine(dlnames_[i], -1, NUVDlgCombo::Append);
  if (currentDLName_.IsEmpty() && dlnameCount_ > 0) {
    currentDLName_ = dlnames_[0];
    currentIndex_ = 0;
  }
  dlnameCombo_->SetSelect(currentIndex_);
  return S_OK;
}

void NUVFmuDLNameDialogBox::OnUpButton(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  const Tree::Chain chain = Tree::ClimbToRoot(currentDLName_);
  // A root DLName, a damaged tree or a parent that is no DLName: nothing happens.
  if (chain.Depth() == 0 || !Tree::IsDLName(chain.Parent())) return;
  // chain is a value computed above, so changing currentDLName_ does not disturb it. The combo is
  // laid out anew because the line of the old DLName goes when its parent becomes the current one.
  currentDLName_ = chain.Parent();
  FillDLNameCombo();
  RequestListing();
}

// ---- listing ----------------------------------------------------------------------------------

void NUVFmuDLNameDialogBox::RequestListing() {
  // Requests made before the next idle event merge into one listing, so handlers may ask freely,
  // even twice for one user action.
  if (refreshPending_) return;
  if (NUVFmuPrivateServices::IsNormalOrRecordGE(17) && GetVisibility() != Shown) {
    // A hidden dialog just remembers that it owes a listing. When it is shown SetVisibility sees
    // skipOnce_ and asks again; the first idle event then clears skipOnce_, and the second one
    // lists the folder.
    skipOnce_ = true;
    return;
  }
  refreshPending_ = true;
  NUVApplication* application = NUVApplication::MainApplication();
  if (application && !subscribed_) {
    application->Subscribe(NUVApplication::IdleEvent, this, this, [](NUVBaseUnknown*, void* data) {
      // The application hands back an untyped pointer, so its class is tested before the cast.
      auto* object = static_cast<NUVBaseUnknown*>(data);
      if (!object || !object->IsAKindOf("NUVFmuDLNameDialogBox")) return;
      static_cast<NUVFmuDLNameDialogBox*>(object)->OnIdle();
    });
    subscribed_ = true;
  }
}

void NUVFmuDLNameDialogBox::OnIdle() {
  if (skipOnce_) {
    skipOnce_ = false;
    return;
  }
  // Unsubscribed before the listing, so that an idle event during a long read does not start a
  // second one. The next RequestListing subscribes again.
  if (NUVApplication* application = NUVApplication::MainApplication())
    application->RemoveSubscribe(NUVApplication::IdleEvent, this);
  subscribed_ = false;
  if (refreshPending_) {
    ListFolder();
    // Cleared after the listing and not before: a request made while ListFolder runs returns
    // early, and OnWatch leaves its change for later.
    refreshPending_ = false;
  }
}

// The watch follows the folder listed last; null stops it. While it runs, the front end's watch
// notification asks it whether the folder changed.
void NUVFmuDLNameDialogBox::WatchFolder(const NUVUnicodeString* folder) {
  // The folder already watched keeps its watch, so listing it again loses no change noticed in
  // between.
  if (folder && watch_ && watchedFolder_ == *folder) return;
  NUVApplication* application = NUVApplication::MainApplication();
  NUVStopFolderWatch(watch_);
  // Emptied before the new start, so that a failed start is not mistaken for a running watch of
  // that folder, and the next listing tries again.
  watchedFolder_ = NUVUnicodeString();
  if (folder) {
    if (SUCCEEDED(NUVStartFolderWatch(folder->ConvertToChar(), watch_))) watchedFolder_ = *folder;
  }
  if (!application) return;
  if (watch_)
    application->Subscribe(NUVApplication::WatchEvent, this, this, [](NUVBaseUnknown*, void* data) {
      auto* object = static_cast<NUVBaseUnknown*>(data);
      if (!object || !object->IsAKindOf("NUVFmuDLNameDialogBox")) return;
      static_cast<NUVFmuDLNameDialogBox*>(object)->OnWatch();
    });
  else
    application->RemoveSubscribe(NUVApplication::WatchEvent, this);
}

// What the watch tells (bursts of changes merged) is listed once the dialog is free to list; until
// then the watch keeps the change (and has the front end ask again a moment later).
void NUVFmuDLNameDialogBox::OnWatch() {
  if (listing_ || refreshPending_ || GetVisibility() != Shown) return;
  if (!NUVFolderWatchChanged(watch_)) return;
  FollowFolder();
}

// The folder listed again as the person left it: the same sort key and direction, the same names
// selected; the typed name stays as it is.
void NUVFmuDLNameDialogBox::FollowFolder() {
  if (!fileList_ || !records_) return;
  // Key, direction and names are read first because ListFolder puts new records in place of these.
  // The selection is kept by name for the same reason: pointers to the old records would match
  // nothing in the new ones.
  const int key = records_->GetKey();
  const int direction = records_->GetDirection();
  std::vector<NUVUnicodeString> chosen;
  for (int row : fileList_->GetSelectedRows())
    if (const NUVFmuDLNameToolsFileView* record = records_->RecordAt(row)) chosen.push_back(record->GetName());
  ListFolder();
  if (!records_ || !fileList_ || records_->GetRowCount() == 0) return;
  // ListFolder has sorted by name. A list that stood by date, newest order reversed, needs one
  // call to change the key and a second with the same key to turn the direction; this relies on
  // SortBy reversing when it gets the key already in use.
  if (key >= 0 && key != records_->GetKey()) ShowSorted(key);
  if (key >= 0 && direction != records_->GetDirection()) ShowSorted(key);
  std::vector<int> again;
  // A name that has gone from the folder finds no row and silently drops out; with nothing chosen
  // the loop does not run at all.
  for (int row = 0; row < records_->GetRowCount() && !chosen.empty(); ++row)
    if (std::find(chosen.begin(), chosen.end(), records_->RecordAt(row)->GetName()) != chosen.end()) again.push_back(row);
  if (!again.empty()) fileList_->SetSelect(again.data(), static_cast<int>(again.size()), 0);
}

bool NUVFmuDLNameDialogBox::IsDetailsChecked() const {
  return detailsButton_ && detailsButton_->GetState() == NUVDlgRadioButton::On;
}

void NUVFmuDLNameDialogBox::ListFolder() {
  if (!dlnameCombo_ || !fileList_ || !records_) return;
  listing_ = true;
  // Resets listing_ on every way out, the early returns included. If it stayed true, OnWatch would
  // never list again.
  struct Listed {
    NUVFmuDLNameDialogBox* box;
    ~Listed() { box->listing_ = false; }
  } listed_{this};
  // New records for this listing: the rows of the list shown so far keep reading the records they
  // were made from until that list goes.
  records_ = std::make_shared<NUVFmuDLNameSortedView>();
  NUVApplicationFrame::SetBusyCursor(1);
  if (currentDLName_.IsEmpty()) currentDLName_ = dlnameCombo_->GetLine(0);
  const std::optional<NUVUnicodeString> found = Tree::FolderOf(currentDLName_);
  // A DLName without a folder ends the listing before a new list widget is built.
  if (!found) return;
  const NUVUnicodeString& folder = *found;

  BuildFileList(IsDetailsChecked());
  if (IsTreeMode() && !plainListing_) {
    // Sub-DLNames come first, as folder rows. One whose folder cannot be read or is no directory
    // is left out, so a folder row can be opened when it is listed.
    for (const NUVUnicodeString& sub : Tree::SubDLNames(currentDLName_, SortAlphabetically).names) {
      const std::optional<NUVUnicodeString> subFolder = Tree::FolderOf(sub);
      NUVStat64 status;
      if (!subFolder) continue;
      if (NUVGetFileInfo(subFolder->ConvertToChar().c_str(), status) != 0 || !(status.mode & NUVStatDirectoryBit)) continue;
      NUVFmuDLNameToolsFileView::AddRecord(records_->Records(), sub, NUVUnicodeString(), NUVUnicodeString(),
                                           NUVFmuDLNameToolsFileView::DLNameKind, *sharedTexts[FolderText], 0,
                                           NUVTime(status.mtime));
    }
  }

  // A folder whose entries' statuses could not be read (the person cancelled a slow read) shows as
  // one that cannot be opened.
  NUVDirectory* directory = nullptr;
  HRESULT listed = NUVOpenDirectoryReading(folder, directory);
  if (SUCCEEDED(listed)) {
    // Rows count from 0 and patterns from 1: row 0 uses filterPatterns_[1]. Without a selected row
    // the filter is built from an empty text.
    const int row = fileTypeCombo_ ? fileTypeCombo_->GetSelect() : -1;
    const NUVFmuDLNameFilterPattern types(fileTypeCombo_ && row >= 0 && row < filterPatterns_.Size()
                                              ? filterPatterns_[row + 1]
                                              : NUVUnicodeString());
    // The editor doubles as a filter: "part*" limits the list, while a plain name such as "part1"
    // has no star and leaves it whole.
    NamePattern pattern = ReadNamePattern(fileNameEditor_ ? fileNameEditor_->GetText() : NUVUnicodeString());
    listed = AddFolderEntries(records_->Records(), directory, types, pattern, plainListing_);
    NUVCloseDirectory(directory);
  }
  if (listed == NUV_E_CANCELLED) {
    fileList_->ClearLine(-1);  // the person stopped the read: nothing is listed, and nothing is wrong
    fileList_->SetVisibility(Shown);
  } else if (FAILED(listed)) {
    WatchFolder(nullptr);  // a folder that is gone is listed again when the person asks
    ShowFolderNotFound(folder);
  } else {
    // Started after the folder has been read without failure; the failing branch above stops the
    // watch instead.
    WatchFolder(&folder);
    fileList_->ClearLine(-1);
    records_->ForgetSort();
    ShowSorted(NUVFmuDLNameToolsFileView::SortByName);
    fileList_->SetVisibility(Shown);
  }
  // Set on each of the three outcomes, so the list works on the same folder that was asked for,
  // even when it shows no row.
  fileList_->SetFolder(folder);
}

void NUVFmuDLNameDialogBox::ShowFolderNotFound(const NUVUnicodeString& folder) {
  NUVUnicodeString text = currentDLName_ + "\n" + folder +
                          Message("Titles.FolderNotFound",
                                  "\nThe folder defined by the alias is not found.\nPlease verify that the folder name "
                                  "is correct or contact your administrator.");
  NUVFmuDLNameShowBox(this, "ErrorFolderNotFound", Styles::ErrorBox, text, Message("Titles.DLName", "DLName"));
}

// The refused name takes the place of /P01, so with several files selected the user sees which one
// is meant.
void NUVFmuDLNameDialogBox::ShowNoLocation(const NUVUnicodeString& name) {
  NUVUnicodeString parameters[] = {name};
  NUVFmuDLNameShowBox(this, "error", Styles::ErrorBox,
                 NUVMsgCatalog::BuildMessage(kCatalog, "NoLocation.Texte", parameters, 1,
                                             "/P01\nThis name does not place the document in a DLName.\n"
                                             "Please choose a DLName in the list or type a file name only."),
                 Message("Titles.DLName", "DLName"));
}

// Puts a new, empty list widget in place of the old one, with four columns or one. The rows come
// later, from ShowSorted, so a caller must also see to a listing.
void NUVFmuDLNameDialogBox::BuildFileList(bool details) {
  NUVString key = "FileMultiList";
  if (NUVFmuPrivateServices::IsNormalOrRecordGE(15)) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%d", "FileMultiList", ++fileListCounter);
    key = buffer;
  }
  if (fileList_) {
    // The old list still exists until its delayed destruction. Detaching it and removing its
    // handlers keeps it from taking room in the frame or calling this dialog in the meantime.
    fileListFrame_->ResetAttachment(fileList_);
    RemoveAnalyseNotificationCB(fileList_, nullptr);
    fileList_->SetVisibility(Hidden);  // the new list takes its place at once
    fileList_->RequestDelayedDestruction();
  }
  fileList_ = new NUVMngtMultiList(fileListFrame_, key, Styles::FileList | fileListStyle_);
  if (details) {
    NUVUnicodeString titles[] = {*sharedTexts[TitleName], *sharedTexts[TitleSize], *sharedTexts[TitleType],
                                 *sharedTexts[TitleModified]};
    fileList_->SetColumnTitles(4, titles);
    // The four width settings follow one another in the order of the columns, so c = 0 to 3
    // reaches Name, Size, Type and Modified. SaveColumnWidths depends on the same order.
    for (int c = 0; c < 4; ++c) fileList_->SetColumnTextWidth(c, Setting(Env::NameColumnWidth + c));
  } else {
    fileList_->SetColumnTextWidth(0, Setting(Env::NameColumnWidth));
  }
  AddAnalyseNotificationCB(fileList_, fileList_->GetListSelectNotification(), &NUVFmuDLNameDialogBox::OnListSelect);
  AddAnalyseNotificationCB(fileList_, fileList_->GetListActivateNotification(), &NUVFmuDLNameDialogBox::OnListActivate);
  AddAnalyseNotificationCB(fileList_, fileList_->GetRefreshEditorNotification(),
                           &NUVFmuDLNameDialogBox::OnListAfterChange);
  AddAnalyseNotificationCB(fileList_, fileList_->GetDeletedNotification(), &NUVFmuDLNameDialogBox::OnListDeleted);
  if (details)
    AddAnalyseNotificationCB(fileList_, fileList_->GetListColumnActivateNotification(),
                             &NUVFmuDLNameDialogBox::OnColumnActivate);
  // A second handler on the same notifications: the widths the user has dragged are stored at the
  // next selection, activation or click on a title.
  AddAnalyseNotificationCB(fileList_, fileList_->GetListSelectNotification(), &NUVFmuDLNameDialogBox::OnColumnWidths);
  AddAnalyseNotificationCB(fileList_, fileList_->GetListActivateNotification(), &NUVFmuDLNameDialogBox::OnColumnWidths);
  if (details)
    AddAnalyseNotificationCB(fileList_, fileList_->GetListColumnActivateNotification(),
                             &NUVFmuDLNameDialogBox::OnColumnWidths);
  fileListFrame_->Attach4Sides(fileList_);
}

void NUVFmuDLNameDialogBox::ShowSorted(int key) {
  if (!fileList_ || !records_) return;
  // Pointers serve here because the same records are sorted again, and they tell a file from a
  // sub-DLName of the same name, which names could not.
  std::vector<const NUVFmuDLNameToolsFileView*> chosen;  // the selected files, selected again below
  for (int row : fileList_->GetSelectedRows())
    if (const NUVFmuDLNameToolsFileView* record = records_->RecordAt(row)) chosen.push_back(record);
  records_->SortBy(key);
  // The rows are written when they are first read: name, and in the details view size, type and
  // modification date.
  using View = NUVFmuDLNameSortedView;
  // The rows are read later, when they are drawn. This shared pointer goes with them and keeps
  // their records alive after ListFolder has put others into records_.
  std::shared_ptr<const View> records = records_;
  // Folders and files look different, in the list view as in the details.
  View::ShowRows(records, *fileList_,
                 IsDetailsChecked() ? std::vector<View::Field>{View::Name, View::Size, View::Type, View::Date}
                                    : std::vector<View::Field>{View::Name},
                 [](const NUVFmuDLNameToolsFileView* record) -> NUVString {
                   return record->GetKind() == NUVFmuDLNameToolsFileView::DLNameKind ? NUVDlgIconNames::Folder : NUVDlgIconNames::File;
                 });
  std::vector<bool> folderRows;  // each row's own record tells whether it is a sub-DLName folder
  folderRows.reserve(static_cast<std::size_t>(records->GetRowCount()));
  for (int row = 0; row < records->GetRowCount(); ++row)
    folderRows.push_back(records->RecordAt(row)->GetKind() == NUVFmuDLNameToolsFileView::DLNameKind);
  fileList_->SetFolderRows(folderRows);
  // A key whose entry is -1 has no column to mark. Key 3 stands for column 2; in the list view,
  // which has one column, 2 is out of range and the indicator is switched off with -1.
  static const int columns[NUVFmuDLNameToolsFileView::SortKeyCount] = {0, -1, -1, 2, 1, 3};  // each key's column
  const int column = key >= 0 && key < NUVFmuDLNameToolsFileView::SortKeyCount ? columns[key] : -1;
  fileList_->SetSortIndicator(column < fileList_->GetColumnCount() ? column : -1, records->GetDirection() >= 0);
  // What the list shows selected stays what the name field and OK use.
  std::vector<int> again;
  // Sorting has moved the rows, so the chosen records are looked up at their new places. Both
  // counts bound the loop because the widget and the records are separate objects.
  for (int row = 0; row < fileList_->GetLineCount() && row < records->GetRowCount() && !chosen.empty(); ++row)
    if (std::find(chosen.begin(), chosen.end(), records->RecordAt(row)) != chosen.end()) again.push_back(row);
  if (!again.empty()) fileList_->SetSelect(again.data(), static_cast<int>(again.size()), 0);
}

void NUVFmuDLNameDialogBox::OnColumnActivate(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileList_) return;
  static const int keys[] = {NUVFmuDLNameToolsFileView::SortByName, NUVFmuDLNameToolsFileView::SortBySize,
                             NUVFmuDLNameToolsFileView::SortByType, NUVFmuDLNameToolsFileView::SortByDate};
  int column = fileList_->GetSelectedColumn();
  // The reverse of the column table in ShowSorted: a column index becomes a sort key. An index
  // outside 0 to 3 is ignored.
  if (column >= 0 && column < 4) ShowSorted(keys[column]);
}

void NUVFmuDLNameDialogBox::OnListButton(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (plainListing_) {
    BuildFileList(false);
    RequestListing();
    return;
  }
  if (!detailsButton_) return;
  // The widget is replaced at once, since the number of columns changes; its rows follow at the
  // idle event that RequestListing waits for.
  BuildFileList(IsDetailsChecked());
  Env::Set(Env::FileView, IsDetailsChecked() ? Env::DetailsView : Env::ListView);
  // Committed right away, so the next dialog opens in this view even if this one is cancelled.
  NUVDocEnvSettings::CommitModification();
  RequestListing();
}

void NUVFmuDLNameDialogBox::OnColumnWidths(NUVCommand*, NUVNotification*, NUVCommandClientData) { SaveColumnWidths(); }

void NUVFmuDLNameDialogBox::SaveColumnWidths() {
  if (!fileList_) return;
  int columns = fileList_->GetColumnCount() >= 4 ? 4 : 1;  // the list view stores the Name width only
  for (int c = 0; c < columns; ++c) Env::Set(Env::NameColumnWidth + c, fileList_->GetColumnTextWidth(c));
  NUVDocEnvSettings::CommitModification();
}

// ---- selection -------------------------------------------------------------------------------

void NUVFmuDLNameDialogBox::ReleaseSelectedNames() {
  // The array and its count change together: with a count of 0 there is no array, so
  // selectedNames_ may be indexed only below selectedCount_.
  selectedNames_.reset();
  selectedCount_ = 0;
}

void NUVFmuDLNameDialogBox::SetSelectedNames(const NUVListValNUVUnicodeString& names) {
  ReleaseSelectedNames();
  if (names.IsEmpty()) return;
  selectedCount_ = names.Size();
  selectedNames_ = std::make_unique<NUVUnicodeString[]>(static_cast<std::size_t>(selectedCount_));
  // The list counts from 1, the array from 0. Callers index the array with the same i that
  // PathOfSelected takes.
  for (int i = 0; i < selectedCount_; ++i) selectedNames_[i] = names[i + 1];
}

NUVUnicodeString NUVFmuDLNameDialogBox::EditorTextFor(const NUVListValNUVUnicodeString& names) const {
  if (names.Size() == 1) {
    NUVUnicodeString shown = NUVFmuPath(names[1]).GetDocName();
    return shown.IsEmpty() ? names[1] : shown;  // ".stp" has no name part without its extension
  }
  NUVUnicodeString text;
  // Several names are joined with quotes and nothing between them: a.stp and b.stp become
  // "a.stp""b.stp", a form ParseFileName splits at the quotes.
  for (const NUVUnicodeString& name : names) text += NUVUnicodeString("\"") + name + "\"";
  return text;
}

void NUVFmuDLNameDialogBox::OnListSelect(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileList_ || fileList_->GetSelectCount() == 0) return;
  NUVListValNUVUnicodeString files;
  bool folderSelected = false;
  // The row's own record decides: a file may bear the name of a sub-DLName folder beside it.
  for (int row : fileList_->GetSelectedRows()) {
    if (fileList_->IsFolderRow(row))
      folderSelected = true;
    else
      files.Append(fileList_->GetColumnItem(0, row));
  }
  // A selection of folders alone leaves the typed name and the chosen files as they were. When
  // files and folders are mixed, the files count and the folders are passed over.
  if (files.IsEmpty() && folderSelected) return;
  // The whole names are kept here, while the editor may show a single name in the shorter form of
  // EditorTextFor.
  SetSelectedNames(files);
  if (!files.IsEmpty() && fileNameEditor_) fileNameEditor_->SetText(EditorTextFor(files), 0);
  if (mode_ == 0 && selectedCount_ > 0 && previewFrame_) {
    NUVUnicodeString path;
    bool isFolder = false;
    SelectedPath(path, isFolder);  // a folder is told once, on OK
    previewFrame_->UpdatePixelIconViewer(path);
  }
}

void NUVFmuDLNameDialogBox::OnListActivate(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileList_ || !fileNameEditor_ || fileList_->GetSelectCount() == 0) return;
  std::vector<int> rows = fileList_->GetSelectedRows();
  // One activated folder row moves into that DLName. In other cases the dialog sends itself OK, so
  // an activation goes through the same checks as the button.
  if (rows.size() == 1 && fileList_->IsFolderRow(rows[0])) {
    currentDLName_ = fileList_->GetColumnItem(0, rows[0]);
    FillDLNameCombo();
    RequestListing();
    return;
  }
  SendNotification(this, GetDiaOKNotification());
}

void NUVFmuDLNameDialogBox::OnListAfterChange(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileList_) return;
  // A renamed file is selected under its new name, so OK hands back the file that exists.
  const NUVUnicodeString& from = fileList_->GetRenamedFrom();
  if (!from.IsEmpty()) {
    NUVListValNUVUnicodeString names;
    bool renamed = false;
    // Builds the whole list again with just the renamed entry exchanged, so the order of the
    // selection stays; without a match the editor is not touched.
    for (int i = 0; i < selectedCount_; ++i) {
      bool same = selectedNames_[i] == from;
      names.Append(same ? fileList_->GetRenamedTo() : selectedNames_[i]);
      renamed = renamed || same;
    }
    if (renamed) {
      SetSelectedNames(names);
      if (fileNameEditor_) fileNameEditor_->SetText(EditorTextFor(names), 0);
      if (mode_ == 0 && previewFrame_) {
        NUVUnicodeString path;
        GetSelectedPath(path);
        previewFrame_->UpdatePixelIconViewer(path);
      }
    }
  }
  // Comes last because ListFolder puts a new list widget in place of the one whose rename texts
  // are read above.
  if (fileList_->GetSelectCount() > 0) ListFolder();
}

void NUVFmuDLNameDialogBox::OnListDeleted(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileList_) return;
  // Deleted files leave the selection, so OK never hands one back.
  const NUVListValNUVUnicodeString& deleted = fileList_->GetDeletedNames();
  NUVListValNUVUnicodeString kept;
  for (int i = 0; i < selectedCount_; ++i)
    if (!deleted.Contains(selectedNames_[i])) kept.Append(selectedNames_[i]);
  // Equal sizes mean that no selected file was deleted; the editor then keeps what the user typed.
  if (kept.Size() != selectedCount_) {
    SetSelectedNames(kept);
    if (fileNameEditor_) fileNameEditor_->SetText(kept.IsEmpty() ? NUVUnicodeString() : EditorTextFor(kept), 0);
    if (previewFrame_ && kept.IsEmpty()) previewFrame_->Clean();
  }
  RequestListing();
}

// ---- the file name ---------------------------------------------------------------------------

void NUVFmuDLNameDialogBox::OnFileNameModify(NUVCommand*, NUVNotification*, NUVCommandClientData) { ParseFileName(); }

// Enter in the file-name editor confirms as OK does.
void NUVFmuDLNameDialogBox::OnFileNameEnter(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  SendNotification(this, GetDiaOKNotification());
}

void NUVFmuDLNameDialogBox::ParseFileName() {
  if (!fileNameEditor_) return;
  ReleaseSelectedNames();
  NUVUnicodeString text = fileNameEditor_->GetText();
  NUVListValNUVUnicodeString names;
  // In Save As the text is one name, quotes included. An empty text also ends up here and gives a
  // count of 1 with an empty name, which is why SelectedPath and OpenTypedFolder test the name
  // itself and not the count alone.
  if (text.SearchChar(u'"') < 0 || mode_ == 1) {
    names.Append(text);
  } else {
    NUVToken token(text);
    // "a.stp" "b.stp" is cut into a.stp, a blank and b.stp; the blank between the quotes is
    // dropped, which leaves two names.
    for (NUVUnicodeString t = token.GetNextToken("\""); !t.IsEmpty(); t = token.GetNextToken("\""))
      if (!t.Trimmed().IsEmpty()) names.Append(t);
  }
  SetSelectedNames(names);
}

void NUVFmuDLNameDialogBox::SetFileName(const NUVUnicodeString& text) {
  if (dlnameCount_ == 0 || !fileNameEditor_) return;
  fileNameEditor_->SetText(text, 0);
  // Called directly, so that selectedNames_ follows the new text without depending on a
  // notification from the editor.
  ParseFileName();
}

bool NUVFmuDLNameDialogBox::UpperCaseNames() const { return Env::Get(Env::UpperCaseNames) == Env::UpperCaseNamesOn; }

void NUVFmuDLNameDialogBox::OnSelectFileType(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileTypeCombo_ || !fileNameEditor_) return;
  // May stand before the rest because the listing runs at a later idle event and reads the
  // selected row then.
  RequestListing();
  int row = fileTypeCombo_->GetSelect();
  NUVUnicodeString extension;
  if (row >= 0 && row < filterPatterns_.Size())
    extension = NUVFmuServices::GetExtensionFromFilter(filterPatterns_[row + 1]);
  if (mode_ == 1 && !fileNameEditor_->GetText().IsEmpty()) {  // no name stays no name
    NUVUnicodeString text = fileNameEditor_->GetText();
    // The current extension goes only together with its dot; upper-case names carry it upper-cased.
    if (!currentExtension_.IsEmpty() && EndsWith(text, NUVUnicodeString(".") + currentExtension_, UpperCaseNames()))
      text = text.SubString(0, text.GetLengthInChar() - currentExtension_.GetLengthInChar());
    else
      text += NUVUnicodeString(".");
    text += extension;
    fileNameEditor_->SetText(text, 0);
    // The stored name is changed along with the editor, since OK builds its path from
    // selectedNames_ and not from the text.
    if (selectedCount_ > 0) selectedNames_[0] = text;
  }
  // Remembered in both modes; the next change of type cuts this extension off.
  currentExtension_ = extension;
}

void NUVFmuDLNameDialogBox::OnSelectCombo(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!dlnameCombo_) return;
  int row = dlnameCombo_->GetSelect();
  NUVUnicodeString line = Tree::NameOfLine(dlnameCombo_->GetLine(row));
  // Picking the line already shown changes nothing, so no new listing is made.
  if (line == currentDLName_) return;
  if (!line.IsEmpty() && !NUVIsAbsolutePath(line) && !Tree::IsDLName(line)) {
    // Another process removed it since the combo was filled: say so, and show the DLNames there are.
    NUVFmuDLNameShowBox(this, "ErrorDLNameGone", Styles::ErrorBox,
                        line + Message("Titles.DLNameGone", "\nThis DLName does not exist any more."),
                        Message("Titles.DLName", "DLName"));
    FillDLNameCombo();
    return;
  }
  currentIndex_ = row;
  currentDLName_ = line;
  if (plainListing_)
    BuildFileList(false);
  else if (detailsButton_)
    BuildFileList(IsDetailsChecked());
  else
    return;
  RequestListing();
  // In tree mode the lines change with the current DLName: the chain under the old root goes and
  // the one under the new root appears. The filling therefore also sets currentIndex_ again.
  FillDLNameCombo();
}

// ---- search ------------------------------------------------------------------------------------

void NUVFmuDLNameDialogBox::OnSearchButton(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // The dialog is not waited for. OnSearchResult receives its answer and asks for its destruction.
  auto* search = new NUVFmuDLNameSearch(this, "Search", NUVFmuDLNameSearch::DLNamesAndFilesMode);
  search->SetSearchString("*");
  NUVUnicodeString directory;
  GetDirectory(directory);
  const NUVUnicodeString printable = Tree::PrintableOf(directory).value_or(NUVUnicodeString());
  if (!printable.IsEmpty()) search->SetSearchPath(printable);
  AddAnalyseNotificationCB(search, search->GetFileSelectedNotification(), &NUVFmuDLNameDialogBox::OnSearchResult);
}

void NUVFmuDLNameDialogBox::OnSearchResult(NUVCommand* sender, NUVNotification* notification, NUVCommandClientData) {
  if (!sender || !notification) return;
  auto* result = dynamic_cast<NUVFmuDLNameSearch_SearchNotification*>(notification);
  if (result && !result->GetFileNameList().IsEmpty() && !result->GetDLNameList().IsEmpty()) {
    const NUVListValNUVUnicodeString& dlnames = result->GetDLNameList();
    const NUVListValNUVUnicodeString& files = result->GetFileNameList();
    // The first DLName found becomes the current one; when it is not among dlnames_, SetDirectory
    // changes nothing.
    SetDirectory(dlnames[1]);
    NUVUnicodeString text;
    NUVListValNUVUnicodeString chosen;
    // A single file needs no more than its name, as its DLName has just been made the current one.
    if (files.Size() == 1) {
      text = files[1];
      chosen.Append(files[1]);
    } else {
      for (int i = 1; i <= files.Size(); ++i) {
        NUVUnicodeString entry = files[i];
        // The two lists run in parallel: dlnames[i] is where files[i] was found. Files of a search
        // may lie under different DLNames, so each entry carries its own, and PathOfSelected can
        // resolve it whatever the current DLName is. Without a logical path the bare file name is
        // used.
        if (i <= dlnames.Size() && !dlnames[i].IsEmpty())
          if (const std::optional<NUVUnicodeString> logical = Tree::LogicalPathOf(dlnames[i], &files[i]))
            entry = Tree::PrintableOf(*logical).value_or(entry);
        text += NUVUnicodeString("\"") + entry + "\"";
        chosen.Append(entry);
      }
    }
    if ((!text.IsEmpty() || mode_ == 0) && dlnameCount_ > 0 && fileNameEditor_) {
      fileNameEditor_->SetText(text, 0);
      // The files chosen come back as they are: a name may hold a double quote itself.
      if (mode_ == 0)
        SetSelectedNames(chosen);
      else
        ParseFileName();
    }
  }
  sender->RequestDelayedDestruction();
}

// ---- results ------------------------------------------------------------------------------------

void NUVFmuDLNameDialogBox::GetSelectedPath(NUVUnicodeString& path) {
  bool isFolder = false;
  SelectedPath(path, isFolder);
  if (isFolder) NUVFmuDLNameShowFolderSelected(this);
}

// Asks the disk through the physical folder of the current DLName. False also covers a DLName
// without a folder and a name that does not exist, so false does not mean that a file is there.
bool NUVFmuDLNameDialogBox::IsFolderOfCurrentDLName(const NUVUnicodeString& name) const {
  const std::optional<NUVUnicodeString> folder = Tree::FolderOf(currentDLName_);
  NUVUnicodeString full;
  NUVStat64 status;
  return folder && SUCCEEDED(NUVMakePath(*folder, name, full)) &&
         SUCCEEDED(NUVFileStat64(full, status, 0)) && (status.mode & NUVStatDirectoryBit);
}

// Composes the path of the first selected name alone. path keeps its old value when nothing is
// selected or no logical path can be made, so callers pass an empty string or reset it.
void NUVFmuDLNameDialogBox::SelectedPath(NUVUnicodeString& path, bool& isFolder) {
  isFolder = false;
  if (selectedCount_ == 0) return;
  NUVUnicodeString name = selectedNames_[0];
  if (mode_ == 0) {
    const NUVUnicodeString folder = Tree::FolderOf(currentDLName_).value_or(NUVUnicodeString());
    if (fileList_) fileList_->SetFolder(folder);
    isFolder = !name.IsEmpty() && IsFolderOfCurrentDLName(name);
    if (const std::optional<NUVUnicodeString> logical = Tree::LogicalPathOf(currentDLName_, &name)) path = *logical;
    return;
  }
  if (name.IsEmpty()) return;
  // In Save As the type decides the extension, so without a selected type there is no path.
  if (fileTypeCombo_ && fileTypeCombo_->GetSelect() < 0) return;
  int row = fileTypeCombo_ ? fileTypeCombo_->GetSelect() : 0;
  if (row < filterPatterns_.Size()) {
    const NUVFmuDLNameFilterPattern pattern(filterPatterns_[row + 1]);
    const NUVListValNUVUnicodeString& extensions = pattern.GetExtensions();
    if (!extensions.IsEmpty()) {
      bool upper = UpperCaseNames();
      NUVUnicodeString extension = NUVFmuPath(name).GetDocExtension();
      bool known = false;
      for (const NUVUnicodeString& e : extensions)
        known = known || (upper ? e.Lowered() == extension.Lowered() : e == extension);
      // With the extensions "stp" and "step", "part" becomes "part.stp" and "part.step" stays as
      // it is. "part.v2" has an extension that is not in the list, so it becomes "part.v2.stp" and
      // keeps what the user typed.
      if ((extension.IsEmpty() || !known) && !extensions[1].IsEmpty()) name += NUVUnicodeString(".") + extensions[1];
      // Done after the extension is added, so that it is upper-cased with the rest: "part" gives
      // "PART.STP".
      if (upper) name = NUVFmuPath(name).GetUpperCasePath();
    }
  }
  isFolder = IsFolderOfCurrentDLName(name);
  if (const std::optional<NUVUnicodeString> logical = Tree::LogicalPathOf(currentDLName_, &name)) path = *logical;
}

bool NUVFmuDLNameDialogBox::PathOfSelected(int i, NUVUnicodeString& path) {
  // Goes through SelectedPath so that the added extension and the upper case count here too;
  // otherwise OK would check one path and hand back another. path is reset first because
  // SelectedPath may leave it alone.
  if (mode_ == 1 && i == 0) {  // Save As: the one path that is checked, saved and handed back
    bool isFolder = false;
    path.Reset();
    SelectedPath(path, isFolder);
    return !path.IsEmpty();
  }
  // A name may carry its own DLName, as the entries of a search do, so it is resolved by
  // LogicalPathOfName and not simply placed in the current folder.
  const std::optional<NUVUnicodeString> logical = Tree::LogicalPathOfName(currentDLName_, selectedNames_[i]);
  if (logical) path = *logical;
  return logical.has_value();
}

// The caller provides an array with GetSelectionCount entries. With another count, or no array,
// nothing is written and S_OK is still returned; an entry whose name has no path keeps its old
// value.
HRESULT NUVFmuDLNameDialogBox::GetSelectedPaths(NUVUnicodeString* paths, int count) {
  if (selectedCount_ == 0 || count != selectedCount_ || !paths) return S_OK;
  for (int i = 0; i < count; ++i) {
    NUVUnicodeString path;
    if (PathOfSelected(i, path)) paths[i] = path;
  }
  return S_OK;
}

int NUVFmuDLNameDialogBox::GetSelectionCount() const { return selectedCount_; }

NUVFmuDocEnv* NUVFmuDLNameDialogBox::GetDocEnvironment() {
  return NUVDocEnvManager::GetEnvironment(NUVFmu::NUVFmuFileDocEnv);
}

HRESULT NUVFmuDLNameDialogBox::GetSelectedDocIds(NUVIDocId*** slots, int count) {
  if (count != selectedCount_ || !slots) return S_OK;
  const NUVInterfaceRef<NUVFmuDocEnv> environment(GetDocEnvironment());
  if (!environment) return S_OK;
  for (int i = 0; i < count; ++i) {
    NUVUnicodeString path;
    // A null slot or a name without a path is skipped and leaves its entry as it was, so the
    // caller should set the entries to null beforehand.
    if (!slots[i] || !PathOfSelected(i, path)) continue;
    NUVFmuGetDocIdFromName(environment.Get(), path, NUVFmuServices::GetFileExtension(path), *slots[i]);
  }
  return S_OK;
}

void NUVFmuDLNameDialogBox::GetSelectedDocId(NUVIDocId*& id) {
  // id is left untouched when there is no DLName; past this line it is null until a document id is
  // found.
  if (dlnameCount_ == 0) return;
  id = nullptr;
  const NUVInterfaceRef<NUVFmuDocEnv> environment(GetDocEnvironment());
  if (!environment) return;
  NUVUnicodeString path;
  GetSelectedPath(path);
  NUVFmuGetDocIdFromName(environment.Get(), path, NUVFmuServices::GetFileExtension(path), id);
}

int NUVFmuDLNameDialogBox::SelectedFileTypeRow() const { return fileTypeCombo_ ? fileTypeCombo_->GetSelect() : 0; }

NUVUnicodeString NUVFmuDLNameDialogBox::GetSelectedExtension() const {
  int row = SelectedFileTypeRow();
  if (row >= 0 && row < filterPatterns_.Size()) return NUVFmuServices::GetExtensionFromFilter(filterPatterns_[row + 1]);
  return NUVUnicodeString();
}

NUVUnicodeString NUVFmuDLNameDialogBox::GetSelectedFileType() const {
  // Save As fills no labels of its own, so the extension is the answer there.
  if (mode_ == 1) return GetSelectedExtension();
  int row = SelectedFileTypeRow();
  if (row >= 0 && row < filterLabels_.Size()) return filterLabels_[row + 1];
  return NUVUnicodeString();
}

// Replaces the file types. Combo lines, labels and patterns are added in the same step, which
// keeps row r in line with entry r + 1 of both lists. A null array leaves all three empty.
void NUVFmuDLNameDialogBox::SetFilters(const NUVUnicodeString* labels, const NUVString* patterns, int count) {
  if (!fileTypeCombo_ || dlnameCount_ == 0) return;
  filterLabels_.RemoveAll();
  filterPatterns_.RemoveAll();
  fileTypeCombo_->ClearLine(-1);
  for (int i = 0; i < count && labels && patterns; ++i) {
    fileTypeCombo_->SetLine(labels[i]);
    filterLabels_.Append(labels[i]);
    filterPatterns_.Append(NUVUnicodeString(patterns[i]));
  }
  fileTypeCombo_->SetSelect(0);
  RequestListing();
}

void NUVFmuDLNameDialogBox::SetActiveFilter(int row) {
  // A row outside the combo becomes -1, no selection: GetSelectedExtension then answers with an
  // empty string.
  if (fileTypeCombo_) fileTypeCombo_->SetSelect(row >= 0 && row < fileTypeCombo_->GetLineCount() ? row : -1);
  RequestListing();
}

int NUVFmuDLNameDialogBox::GetActiveFilter() const { return fileTypeCombo_ ? fileTypeCombo_->GetSelect() : 0; }

void NUVFmuDLNameDialogBox::SetDirectory(const NUVUnicodeString& path) {
  if (dlnameCount_ == 0) return;
  NUVUnicodeString printable = Tree::PrintableOf(path).value_or(NUVUnicodeString());
  if (printable.IsEmpty()) return;
  NUVOwnedString head, tail;
  // An empty tail means that the path ends with its head, so the head is the DLName to look for.
  if (SUCCEEDED(NUVSplitPath(printable, head.Out(), tail.Out())) && !tail.IsPresentAndNotEmpty() && head.IsPresent())
    printable = head.Value();
  // The DLName must be spelled as in dlnames_. Without a match the current DLName stays and no
  // listing is asked for.
  for (int i = 0; i < dlnameCount_; ++i) {
    if (dlnames_[i] == printable) {
      currentIndex_ = i;
      currentDLName_ = dlnames_[i];
      RequestListing();
      FillDLNameCombo();
      return;
    }
  }
}

void NUVFmuDLNameDialogBox::GetDirectory(NUVUnicodeString& path) {
  if (dlnameCount_ == 0) return;
  // Past the test for DLNames path is always reset, so an empty result means that there is no
  // current DLName or that it has no logical path.
  path.Reset();
  if (!currentDLName_.IsEmpty()) path = Tree::LogicalPathOf(currentDLName_).value_or(NUVUnicodeString());
}

int NUVFmuDLNameDialogBox::IsReadOnlyRequested() const {
  return readOnlyButton_ && readOnlyButton_->GetState() == NUVDlgCheckButton::On ? 1 : 0;
}

HRESULT NUVFmuDLNameDialogBox::GetStatus() const { return S_OK; }

void NUVFmuDLNameDialogBox::SetVisibility(int state, int notify) {
  // The base class goes first: RequestListing asks GetVisibility, and with the dialog still hidden
  // it would only set skipOnce_ once more.
  NUVDlgDialog::SetVisibility(state, notify);
  if (NUVFmuPrivateServices::IsNormalOrRecordGE(17) && skipOnce_ && state == Shown) RequestListing();
}

NUVNotification* NUVFmuDLNameDialogBox::GetOKNotification() { return GetDiaOKNotification(); }
NUVNotification* NUVFmuDLNameDialogBox::GetCancelNotification() { return GetDiaCANCELNotification(); }

void NUVFmuDLNameDialogBox::DestroyDialog() {
  // The preview lets go of what it shows now, as the dialog itself goes later.
  if (previewFrame_) previewFrame_->Clean();
  RequestDelayedDestruction();
}

// ---- OK, Cancel, close -------------------------------------------------------------------------

void NUVFmuDLNameDialogBox::OnWindowClose(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  // Closing the window is sent to the dialog itself as Cancel, so OnCancel tells the father and
  // OnGeometry saves the window's place just as for the button.
  SendNotification(this, GetDiaCANCELNotification());
}

void NUVFmuDLNameDialogBox::OnErrorOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  SendNotification(this, GetDiaCANCELNotification());
}

void NUVFmuDLNameDialogBox::OnCancel(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  SendNotification(GetFather(), GetDiaCANCELNotification());
}

void NUVFmuDLNameDialogBox::OnGeometry(NUVCommand*, NUVNotification*, NUVCommandClientData) { SaveGeometry(); }

void NUVFmuDLNameDialogBox::SaveGeometry() {
  NUVRect rect;
  GetRectDimensions(rect);
  Env::Set(Env::DialogX, rect.x);
  Env::Set(Env::DialogY, rect.y);
  Env::Set(Env::DialogWidth, rect.dx);
  Env::Set(Env::DialogHeight, rect.dy);
  NUVDocEnvSettings::CommitModification();
}

void NUVFmuDLNameDialogBox::OnOK(NUVCommand*, NUVNotification*, NUVCommandClientData) {
  if (!fileNameEditor_) return;
  NUVUnicodeString text = fileNameEditor_->GetText();
  if (text.IsEmpty()) return;
  // A star makes the text a filter, not a name: OK lists the folder again with it and keeps the
  // dialog open.
  if (text.SearchChar(u'*') >= 0) {
    RequestListing();
    return;
  }
  // A name that stands for a sub-DLName row opens it, as activating the row does, and nothing is
  // confirmed.
  if (selectedCount_ == 1 && OpenTypedFolder(selectedNames_[0])) return;
  for (int i = 0; i < selectedCount_; ++i)
    if (!CheckTypedName(selectedNames_[i])) return;
  NUVUnicodeString path;
  bool isFolder = false;
  SelectedPath(path, isFolder);
  // SelectedPath looks at the first name alone; the loop below repeats the folder test for the
  // others.
  if (isFolder) {  // a folder is never handed back as the chosen document
    NUVFmuDLNameShowFolderSelected(this);
    return;
  }
  if (path.IsEmpty()) return;
  // Every chosen name must give the host a logical path: a folder part that is neither a DLName nor
  // a physical folder is refused here instead of confirming an empty path.
  for (int i = 0; i < selectedCount_; ++i) {
    NUVUnicodeString composed;
    if (!PathOfSelected(i, composed) || composed.IsEmpty() || !HasItsFolder(selectedNames_[i])) {
      ShowNoLocation(selectedNames_[i]);
      return;
    }
    // A name with a folder part of its own is not tested here, since IsFolderOfCurrentDLName would
    // look for it under the wrong folder.
    if (mode_ == 0 && NUVFmuPath(selectedNames_[i]).GetDocLocation().IsEmpty() &&
        IsFolderOfCurrentDLName(selectedNames_[i])) {
      NUVFmuDLNameShowFolderSelected(this);
      return;
    }
  }

  if (mode_ == 1) {
    NUVDocument* twin = nullptr;
    // Asked before the other checks: a document with the same identity in the session refuses the
    // name outright, and the dialog stays open for another one.
    if (NUVFmuPrivateServices::IsTwinDocPresentInSession(document_, path, twin)) {
      NUVFMNotify::ShowBlocked(this, "SaveWarning", Styles::WarningOKBox,
                               NUVMsgCatalog::BuildMessage("NUVFMNotify", "Warning.FileName.Text1", nullptr, 0,
                                                           " Doument with same identification already exist in "
                                                           "session, try a different FileName \n"),
                               NUVMsgCatalog::BuildMessage("NUVFMNotify", "Warning.Title", nullptr, 0, "SaveAs"));
      return;
    }
    NUVDocForUser destination(document_);
    destination.SetFinalStg(path, 1);
    NUVFmuDocGUI verification(&destination, this);
    int stop = 0;
    // The checks run in this order and end at the first one that sets stop, so the user is told
    // about one problem at a time.
    for (int kind : {NUVFmuDocGUI::StorageKind, NUVFmuDocGUI::SessionKind, NUVFmuDocGUI::ReplaceKind})
      if (stop == 0) verification.Verify(kind, stop);
    if (stop != 0) return;  // the verification told the user why
  }

  // Reached once no check can refuse any more, so a refused OK leaves the paths of the last
  // confirmed choice in place.
  NUVFmuPrivateServices::_sLastSelectedPath.RemoveAll();
  if (selectedCount_ > 0) {
    // Sized to selectedCount_, the one count GetSelectedPaths accepts.
    std::vector<NUVUnicodeString> paths(static_cast<std::size_t>(selectedCount_));
    GetSelectedPaths(paths.data(), selectedCount_);
    for (const NUVUnicodeString& p : paths) NUVFmuPrivateServices::_sLastSelectedPath.Append(p);
  }
  if (preferences_) preferences_->WritePreference(1, currentDLName_);
  // Sent last, because whoever hears it may at once read the paths, the preference or the dialog's
  // own answers.
  SendNotification(GetFather(), GetDiaOKNotification());
}

std::vector<NUVUnicodeString> NUVFmuDLNameDialogBox::CompletionsOf(const NUVUnicodeString& typed, std::size_t max) const {
  // The names listed, then the DLNames, that begin with what was typed, whatever their case, as the
  // type filters compare names.
  std::vector<NUVUnicodeString> found;
  if (typed.IsEmpty()) return found;
  // Lowered once here and compared with the lowered beginning of each name: "Pa" becomes "pa" and
  // finds both "part.stp" and "PARTS".
  const NUVUnicodeString lowered = typed.Lowered();
  const auto begins = [&lowered](const NUVUnicodeString& name) {
    return name.GetLengthInChar() >= lowered.GetLengthInChar() &&
           name.SubString(0, lowered.GetLengthInChar()).Lowered() == lowered;
  };
  for (int row = 0; records_ && row < records_->GetRowCount() && found.size() < max; ++row)
    if (const NUVFmuDLNameToolsFileView* record = records_->RecordAt(row); record && begins(record->GetName()))
      found.push_back(record->GetName());
  // Asked from the registry at each call, so DLNames added since the dialog was built are offered
  // as well. A DLName spelled like a listed name is not offered twice.
  const Tree::Names dlnames = Tree::AllDLNames(SortAlphabetically);
  for (int i = 1; i <= dlnames.names.Size() && found.size() < max; ++i)
    if (begins(dlnames.names[i]) && std::find(found.begin(), found.end(), dlnames.names[i]) == found.end())
      found.push_back(dlnames.names[i]);
  return found;
}

bool NUVFmuDLNameDialogBox::OpenTypedFolder(const NUVUnicodeString& name) {
  if (!fileList_ || name.IsEmpty()) return false;
  const std::optional<NUVUnicodeString> folder = Tree::FolderOf(currentDLName_);
  NUVUnicodeString path;
  // A file of that name in the current folder wins over the sub-DLName: the answer is false, and
  // OK goes on with the file.
  if (folder && NUVMngtMultiList::IsFileOfFolder(*folder, name, path)) return false;
  for (int row = 0; row < fileList_->GetLineCount(); ++row) {
    if (!fileList_->IsFolderRow(row) || fileList_->GetColumnItem(0, row) != name) continue;
    currentDLName_ = name;
    FillDLNameCombo();
    RequestListing();
    fileNameEditor_->SetText(NUVUnicodeString(), 0);
    // Empties the selection along with the editor. name refers to an element of selectedNames_
    // when OnOK calls, and ParseFileName frees that array, so name must not be used after this
    // line.
    ParseFileName();
    return true;
  }
  return false;
}

bool NUVFmuDLNameDialogBox::CheckTypedName(const NUVUnicodeString& name) {
  // Every part between separators: "." and ".." never name a document; Save As also gives the
  // names a file may take.
  int from = 0;
  // Runs one step past the last character, so that the end of the text closes the last part as a
  // separator would: "a/../b" gives "a", ".." and "b".
  for (int i = 0; i <= name.GetLengthInChar(); ++i) {
    if (i < name.GetLengthInChar() && name[i] != u'/' && name[i] != u'\\') continue;
    NUVUnicodeString part = name.SubString(from, i - from);
    from = i + 1;
    bool last = i == name.GetLengthInChar();
    // Empty parts come from a leading or doubled separator and are passed over. In Save As the
    // last one is the file name itself, so "sub/" goes on to CheckNewName with an empty name.
    if (part.IsEmpty() && !(last && mode_ == 1)) continue;
    NUVUnicodeString refusal;
    bool dotName = part == NUVUnicodeString(".") || part == NUVUnicodeString("..");
    // When files are chosen, names other than "." and ".." are not judged here, since an existing
    // file may bear a name that a new one could not take.
    if ((dotName || mode_ == 1) && !NUVMngtMultiList::CheckNewName(part, refusal)) {
      NUVFmuDLNameShowBox(this, "error", Styles::ErrorBox, refusal, Message("Titles.DLName", "DLName"));
      return false;
    }
  }
  return true;
}

bool NUVFmuDLNameDialogBox::HasItsFolder(const NUVUnicodeString& name) const {
  // Save As composes a name with a folder part in the current DLName: that folder must exist there.
  if (mode_ == 0) return true;
  NUVFmuPath parts(name);
  NUVUnicodeString location = parts.GetDocLocation();
  // "sub/part.stp" is accepted when "sub" is a folder in the folder of the current DLName; a name
  // without a folder part needs no test.
  return location.IsEmpty() || IsFolderOfCurrentDLName(location);
}
