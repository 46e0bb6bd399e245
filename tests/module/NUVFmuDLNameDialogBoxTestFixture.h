// NUVFmuDLNameDialogBoxTestFixture.h
// A workspace with DLNames and files on disk, a host window that opens the DLName file dialog and
// counts the OK and Cancel it receives, and helpers that read the dialog as the user sees it.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVDLNameStore.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVDocEnvSettings.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVFmuDevelFlags.h"
#include "NUVFmuPrivateServices.h"
#include "NUVMngtMultiList.h"
#include "NUVTestSupport.h"
#include "NUVToolkitTestSupport.h"

class FileDialogTest : public NUVWorkspaceTest {
protected:
  static constexpr std::uint64_t SaveAs = 0x800000;
  static constexpr std::uint64_t Multiple = 0x2000000;

  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    host_ = new NUVDlgDialog(nullptr, "HostWindow");
    host_->SetVisibility(2);
  }
  // The gates and the flag a test switched go back to the configuration, for the tests after it.
  void TearDown() override {
    NUVFmuPrivateServices::ResetCompatibility();
    NUVFmuDevelFlags::SetDLNameNewUI(-1);
    NUVWorkspaceTest::TearDown();
  }

  // A DLName whose folder on this platform is <workspace>/dl/<name> (created by the registry), the other
  // platform's C:\<name>.
  std::string DefineDLName(const std::string& name, const std::string& parent = "") {
    std::string folder = InHome("dl/" + name);
    NUVUnicodeString p(parent.c_str());
    const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(folder, "C:\\" + name);
    EXPECT_EQ(NUVSetDLNameMultiEx(name.c_str(), folders.unix.c_str(), folders.windows.c_str(), parent.empty() ? nullptr : &p),
              S_OK)
        << name << ": " << NUVDLNameLastFailure();
    return folder;
  }
  // A store file written as it is: lines of "name parent" (parent "-" for none), for damaged trees.
  void WriteStore(const std::vector<std::pair<std::string, std::string>>& definitions) {
    std::string text = std::string(NUVDLNameStoreHeader) + "\n";
    for (const auto& [name, parent] : definitions) {
      MakeFolder("dl/" + name);
      const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(InHome("dl/" + name), "C:\\" + name);
      text += name + "\t" + NUVDLNameEscapeField(NUVUnicodeString::FromUtf8(folders.unix)) + "\t" +
              NUVDLNameEscapeField(NUVUnicodeString::FromUtf8(folders.windows)) + "\t" + (parent == "-" ? "" : parent) +
              "\tV\n";
    }
    nuvtest::WriteFile(StorePath(), text);
    EXPECT_EQ(NUVDLNameStoreProblem(), "");
  }
  std::string FileIn(const std::string& dlname, const std::string& file, const std::string& content = "x") {
    return MakeFile("dl/" + dlname + "/" + file, content);
  }

  // Builds the dialog under the host window, shows it as the host does, and lets the listing run.
  NUVFmuDLNameDialogBox* Open(std::uint64_t style = 0, NUVDocument* document = nullptr, bool show = true) {
    dialog_ = new NUVFmuDLNameDialogBox(host_, "FileDialog", style, document);
    host_->AddAnalyseNotificationCB(dialog_, dialog_->GetOKNotification(),
                                    [this](NUVCommand*, NUVNotification*, void*) { ++hostOK_; });
    host_->AddAnalyseNotificationCB(dialog_, dialog_->GetCancelNotification(),
                                    [this](NUVCommand*, NUVNotification*, void*) { ++hostCancel_; });
    if (show) {
      dialog_->SetVisibility(2);
      nuvtest::FireIdle(2);
    }
    return dialog_;
  }

  NUVMngtMultiList* List() const { return dialog_->GetFileList(); }
  NUVDlgCombo* LookIn() const { return dialog_->FindAs<NUVDlgCombo>("DLNameCombo"); }
  NUVDlgCombo* Types() const { return dialog_->FindAs<NUVDlgCombo>("FilesOfTypeCombo"); }
  NUVDlgEditor* FileName() const { return dialog_->FindAs<NUVDlgEditor>("FileNameEditor"); }
  NUVDlgPushButton* Up() const { return dialog_->FindAs<NUVDlgPushButton>("UpButton"); }
  NUVDlgRadioButton* ListView() const { return dialog_->FindAs<NUVDlgRadioButton>("ListButton"); }
  NUVDlgRadioButton* DetailsView() const { return dialog_->FindAs<NUVDlgRadioButton>("DetailsButton"); }

  // Column texts of the file list, top to bottom.
  std::vector<std::string> Column(int column = 0) const {
    std::vector<std::string> out;
    NUVMngtMultiList* list = List();
    for (int r = 0; list && r < list->GetLineCount(); ++r) out.push_back(list->GetColumnItem(column, r).ConvertToChar());
    return out;
  }
  std::vector<std::string> ComboLines() const {
    std::vector<std::string> out;
    EXPECT_NE(LookIn(), nullptr) << "no \"Look in\" combo";
    for (int i = 0; LookIn() && i < LookIn()->GetLineCount(); ++i) out.push_back(LookIn()->GetLine(i).ConvertToChar());
    return out;
  }
  int RowOf(const std::string& name) const {
    std::vector<std::string> names = Column(0);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }
  // The user clicks the row of name (Ctrl-click adds it to the selection).
  void Click(const std::string& name, bool add = false) { List()->UserClickCell(RowOf(name), 0, add ? 1 : 0); }
  // The user picks a file type row; types a file name; presses OK.
  void ChooseType(int row) { Types()->UserSelectLine(row); }
  void Type(const std::string& text) { FileName()->UserType(text.c_str()); }
  void PressOK() { dialog_->UserPressOK(); }

  std::vector<std::string> SelectedNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < dialog_->GetSelectionCount(); ++i) out.push_back(dialog_->GetSelectedName(i).ConvertToChar());
    return out;
  }
  std::string SelectedPath() {
    NUVUnicodeString path;
    dialog_->GetSelectedPath(path);
    return path.ConvertToChar();
  }

  nuvtest::ScriptedModalHandler boxes_;
  NUVDlgDialog* host_ = nullptr;
  NUVFmuDLNameDialogBox* dialog_ = nullptr;
  int hostOK_ = 0;
  int hostCancel_ = 0;
};
