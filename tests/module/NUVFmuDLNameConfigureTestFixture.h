// NUVFmuDLNameConfigureTestFixture.h
// A workspace of DLNames over real folders, and the configuration dialog asked of the DLName
// environment by a host window (below compatibility level 18), driven as a user would: rows
// clicked, cells edited, buttons pressed, folders and files chosen, boxes answered.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgDialog.h"
#include "NUVDlgFile.h"
#include "NUVDlgLabel.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushButton.h"
#include "NUVFmuDLNameConfigure.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVFmuPrivateServices.h"
#include "NUVIFmuDocEnv.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"
#include "NUVSettingsPageTest.h"

class ConfigureDialogTest : public NUVSettingsPageTest {
protected:
  void SetUp() override {
    NUVSettingsPageTest::SetUp();
    for (const char* variable : {"NUV_SETTINGS_MODE", "NUVReferenceSettingPath", "NUVDefaultDLName"})
      ::unsetenv(variable);
    NUVFmuPrivateServices::SetCompatibilityGate(NUVFmuDLNameDocEnv::AdministrationDialogLevel, 0);
  }
  void TearDown() override {
    // The repository is one object for the process: what a test left pending goes with the test.
    if (NUVSettingRepository* links = NUVSettingRepository::GetRepository("SymbolicLinks")) links->Rollback(0);
    NUVSettingsPageTest::TearDown();
  }

  // The folders Define(name) gives: folder (what it returned) for this platform, W:\<name> for the other.
  static nuvtest::DLNameFolderPair FoldersOf(const std::string& folder, const std::string& name) {
    return nuvtest::DLNameFolders(folder, "W:\\" + name);
  }
  // Them as Describe gives them ("unix|windows") and as the table's columns 1 and 2 show them.
  static std::string Described(const std::string& folder, const std::string& name) {
    return nuvtest::DLNameFoldersText(folder, "W:\\" + name);
  }
  static std::string Shown(const std::string& folder, const std::string& name) {
    return nuvtest::DLNameColumnsText(folder, "W:\\" + name);
  }
  // A site reference level holding the given store lines (name, Unix and Windows folder, parent and
  // lock, tab-separated); a definition locked there reads 'R'.
  void ReferenceLevel(const std::string& storeLines) {
    const std::string site = MakeFolder("site");
    nuvtest::WriteFile(site + "/dlnames", storeLines);
    ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
  }

  // The host asks the environment for its settings page and shows it.
  NUVFmuDLNameConfigure* Open() {
    auto* opened = dynamic_cast<NUVFmuDLNameConfigure*>(RequestSettingsPage("Configuration", 0));
    EXPECT_NE(opened, nullptr);
    if (opened && opened != dialog_) {
      // The host's window hears how the page was closed, with the page as sender.
      for (auto [notification, what] : {std::pair{opened->GetDiaOKNotification(), "OK"},
                                        std::pair{opened->GetDiaCANCELNotification(), "Cancel"},
                                        std::pair{opened->GetWindCloseNotification(), "Close"}})
        host_->AddAnalyseNotificationCB(opened, notification,
                                        [this, what](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                          heard_.push_back(what);
                                        });
    }
    dialog_ = opened;
    if (dialog_) dialog_->SetVisibility(NUVDialog::Shown);
    return dialog_;
  }

  template <class T>
  T* Widget(const char* key) const {
    T* widget = dialog_ ? dialog_->FindAs<T>(key) : nullptr;
    EXPECT_NE(widget, nullptr) << key;
    return widget;
  }
  NUVDlgMultiList* Table() const { return Widget<NUVDlgMultiList>("DLName"); }
  NUVDlgPushButton* Button(const char* key) const { return Widget<NUVDlgPushButton>(key); }
  int Press(const char* key) const { return Button(key) ? Button(key)->UserPress() : 0; }

  // The rows as the user reads them: DLName, Windows folder, Unix folder and lock text.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    NUVDlgMultiList* table = Table();
    for (int r = 0; table && r < table->GetLineCount(); ++r)
      rows.push_back(table->GetColumnItem(0, r).ConvertToChar() + "|" + table->GetColumnItem(1, r).ConvertToChar() +
                     "|" + table->GetColumnItem(2, r).ConvertToChar() + "|" +
                     table->GetColumnItem(3, r).ConvertToChar());
    return rows;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    NUVDlgMultiList* table = Table();
    for (int r = 0; table && r < table->GetLineCount(); ++r) names.push_back(table->GetColumnItem(0, r).ConvertToChar());
    return names;
  }
  int RowOf(const std::string& name) const {
    const std::vector<std::string> names = Names();
    for (std::size_t r = 0; r < names.size(); ++r)
      if (names[r] == name) return static_cast<int>(r);
    return -1;
  }
  // The user selects the rows showing names (a click, then Ctrl-clicks).
  void Select(const std::vector<std::string>& names) const {
    std::vector<int> rows;
    for (const std::string& name : names) rows.push_back(RowOf(name));
    ASSERT_EQ(Table()->UserSelectRows(rows, 0), 1);
  }
  void EditCell(const std::string& name, int column, const std::string& text) const {
    ASSERT_GE(RowOf(name), 0) << name;
    ASSERT_EQ(Table()->UserEditCell(RowOf(name), column, text.c_str()), 1) << name;
  }

  // Sensitivity of the buttons the rules govern: "Remove Browse Lock Unlock Export", each 1 or 0.
  std::string Available() const {
    std::string text;
    for (const char* key : {"Remove", "Browse", "Lock", "Unlock", "Export"})
      text += std::string(text.empty() ? "" : " ") + (Button(key)->GetSensitivity() == NUVDialog::Sensitive ? "1" : "0");
    return text;
  }

  // Every definition of the registry: name, Unix folder, Windows folder, parent and lock.
  static std::vector<std::string> Registry() {
    std::vector<std::string> definitions;
    for (const std::string& name : nuvtest::DLNameNames()) definitions.push_back(Describe(name));
    std::sort(definitions.begin(), definitions.end());
    return definitions;
  }
  static std::string Describe(const std::string& name) {
    NUVOwnedString unixFolder, windowsFolder, parent;
    if (FAILED(NUVGetDLNameMultiEx(name.c_str(), unixFolder.Out(), windowsFolder.Out(), parent.Out())))
      return "(unknown " + name + ")";
    char lock = '?';
    NUVGetLockDLName(name.c_str(), lock);
    return name + "|" + unixFolder.Value().ConvertToChar() + "|" + windowsFolder.Value().ConvertToChar() + "|" +
           parent.Value().ConvertToChar() + "|" + lock;
  }

  // Each box shown: its key, then its title and text.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const nuvtest::ModalRecord& box : modal_.Boxes()) boxes.push_back(box.key + ": " + box.title + ": " + box.text);
    return boxes;
  }

  NUVFmuDLNameConfigure* dialog_ = nullptr;
  std::vector<std::string> heard_;   // what the host's window heard of the page
};
