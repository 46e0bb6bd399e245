// NUVFmuDLNameListTestFixture.h
// A workspace with DLNames, a host window that holds a DLName list and does what the administration
// frame does with its notifications (fills the level asked for, creates, deletes what is still
// selected), a log of every notification it receives, and helpers that read the list as the user
// sees it and the registry as the host does.
#pragma once
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushItem.h"
#include "NUVDlgStdFile.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameList.h"
#include "NUVRelease.h"
#include "NUVTestSupport.h"
#include "NUVToolkitTestSupport.h"
#include "../host/registry/NUVRegistryTestHelpers.h"

class DLNameListTest : public NUVRegistryTest {
protected:
  static constexpr NUVStyle Detailed = NUVFmuDLNameList::DetailedStyle;
  static constexpr NUVStyle Chooser = NUVFmuDLNameList::ChooserStyle;
  static constexpr NUVStyle Locked = NUVFmuDLNameList::DetailedStyle | NUVFmuDLNameList::ReadOnlyStyle;
  static constexpr int Yes = NUVDlgNotify::YesButton;
  static constexpr int No = NUVDlgNotify::NoButton;

  void SetUp() override {
    NUVRegistryTest::SetUp();
    ::unsetenv("NUVDefaultDLName");
    ::unsetenv("NO_DLNAME_CREATION_ON_ROOT_AS_USER");
    host_ = new NUVDlgDialog(nullptr, "HostWindow");
    host_->SetVisibility(NUVDialog::Shown);
  }
  void TearDown() override {
    nuvtest::DestroyAllWindows();
    ::unsetenv("NUV_SETTINGS_MODE");
    NUVRegistryTest::TearDown();
  }

  // A DLName with the Unix folder <workspace>/dl/<path> and the Windows folder C:\dl\<path>
  // (path defaults to the name; "/" in it makes "\" in the Windows folder).
  void Define(const std::string& name, const std::string& parent = "", std::string path = "") {
    if (path.empty()) path = name;
    std::string windows = "C:\\dl\\" + path;
    for (char& c : windows)
      if (c == '/') c = '\\';
    DefineWith(name, parent, InHome("dl/" + path), windows);
  }
  // The folder that Define gives path on this platform, which the registry makes.
  std::string PlatformFolder(const std::string& path) const {
    if (!nuvtest::onWindows) return InHome("dl/" + path);
    std::string windows = "C:\\dl\\" + path;
    for (char& c : windows)
      if (c == '/') c = '\\';
    return windows;
  }
  void DefineWith(const std::string& name, const std::string& parent, const std::string& unixFolder,
                  const std::string& windowsFolder) {
    NUVUnicodeString p = U(parent);
    ASSERT_EQ(NUVSetDLNameMultiEx(U(name), U(unixFolder), U(windowsFolder), parent.empty() ? nullptr : &p), S_OK)
        << name << ": " << NUVDLNameLastFailure();
  }
  // Definitions the site keeps at the reference level: lines "name parent lock".
  void UseReference(const std::vector<std::vector<std::string>>& definitions) {
    std::string site = MakeFolder("site");
    std::string text = "# site definitions\n";
    for (const auto& d : definitions)
      text += d[0] + "\t/srv/" + d[0] + "\tS:\\\\" + d[0] + "\t" + d[1] + "\t" + d[2] + "\n";
    nuvtest::WriteFile(site + "/dlnames", text);
    ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
  }
  // Locks name ('O'); a user may lock, only an administrator unlocks.
  static void LockDLName(const std::string& name) { EXPECT_EQ(NUVSetLockDLName(U(name), 1), S_OK) << name; }

  // The list under the host window, filled with level; the host answers its notifications as the
  // administration frame does.
  NUVFmuDLNameList* Open(NUVStyle style = Detailed, const std::string& level = "", int notify = 1) {
    list_ = new NUVFmuDLNameList(host_, "AnyKey", style);
    NUVFmuDLNameList* list = list_;
    host_->AddAnalyseNotificationCB(list, list->GetDLNameSelectedNotification(), [this, list](NUVCommand*, NUVNotification* n, void*) {
      auto* s = dynamic_cast<NUVFmuDLNameList_DLNameSelectedNotification*>(n);
      ASSERT_NE(s, nullptr);
      log_.push_back("selected " + s->selectedDLName.ConvertToChar() + "|" + s->currentLevel.ConvertToChar() + "|" +
                     std::to_string(s->highLock) + "|" + std::to_string(s->dlnameCount) + " after " +
                     std::to_string(boxes_.Boxes().size()) + " boxes");
      (void)list;
    });
    host_->AddAnalyseNotificationCB(list, list->GetDLNameActivatedNotification(), [this, list](NUVCommand*, NUVNotification* n, void*) {
      auto* a = dynamic_cast<NUVFmuDLNameList_DLNameActivatedNotification*>(n);
      ASSERT_NE(a, nullptr);
      log_.push_back("activated " + a->dlname.ConvertToChar());
      list->FillList(a->dlname, 1);
    });
    host_->AddAnalyseNotificationCB(list, list->GetDLNameCreatedNotification(), [this, list](NUVCommand*, NUVNotification*, void*) {
      log_.push_back("created");
      list->CreateDLName();
    });
    host_->AddAnalyseNotificationCB(list, list->GetDLNameDeletedNotification(), [this, list](NUVCommand*, NUVNotification*, void*) {
      log_.push_back("deleted");
      NUVListValNUVUnicodeString names;
      list->GetSelectedDLNames(names);
      if (!names.IsEmpty()) list->DeleteDLNames(names);
    });
    host_->AddAnalyseNotificationCB(list, list->GetDLNameRenamedNotification(), [this](NUVCommand*, NUVNotification* n, void*) {
      auto* r = dynamic_cast<NUVFmuDLNameList_DLNameRenamedNotification*>(n);
      ASSERT_NE(r, nullptr);
      log_.push_back("renamed " + std::to_string(r->kind) + " " + r->dlname.ConvertToChar());
    });
    host_->AddAnalyseNotificationCB(list, list->GetCmdImportNotification(),
                                    [this](NUVCommand*, NUVNotification*, void*) { log_.push_back("import"); });
    host_->AddAnalyseNotificationCB(list, list->GetCmdExportNotification(),
                                    [this](NUVCommand*, NUVNotification*, void*) { log_.push_back("export"); });
    list->FillList(U(level), notify);
    return list;
  }

  NUVDlgMultiList* Table() const { return list_->GetMultiList(); }
  // Column texts, top to bottom.
  std::vector<std::string> Column(int column = NUVFmuDLNameList::DLNameColumn) const {
    std::vector<std::string> out;
    for (int r = 0; r < Table()->GetLineCount(); ++r) out.push_back(Table()->GetColumnItem(column, r).ConvertToChar());
    return out;
  }
  int RowOf(const std::string& name) const {
    std::vector<std::string> names = Column();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }
  // "lock icon|name|Windows folder|Unix folder" of the row showing name.
  std::string Row(const std::string& name) const {
    int r = RowOf(name);
    if (r < 0) return "";
    return Table()->GetColumnIconName(1, r).Str() + "|" + Table()->GetColumnItem(2, r).ConvertToChar() + "|" +
           Table()->GetColumnItem(3, r).ConvertToChar() + "|" + Table()->GetColumnItem(4, r).ConvertToChar();
  }

  // The user's actions.
  void Click(const std::string& name, int column = NUVFmuDLNameList::DLNameColumn, int modifier = 0) {
    ASSERT_EQ(Table()->UserClickCell(RowOf(name), column, modifier), 1) << name;
  }
  void SelectRows(const std::vector<std::string>& names) {
    std::vector<int> rows;
    for (const auto& n : names) rows.push_back(RowOf(n));
    ASSERT_EQ(Table()->UserSelectRows(rows, NUVFmuDLNameList::DLNameColumn), 1);
  }
  int Edit(const std::string& name, int column, const std::string& text) {
    return Table()->UserEditCell(RowOf(name), column, U(text));
  }
  // Opens the context menu on the table: the keys of the items it offers.
  std::vector<std::string> MenuItems() {
    std::vector<std::string> keys;
    auto* menu = Table()->FindAs<NUVDlgContextualMenu>("CtxMenu");
    if (!menu || !Table()->UserOpenContextMenu()) return keys;
    for (NUVDlgPushItem* item : menu->GetItems()) keys.push_back(item->GetKey().Str());
    return keys;
  }
  // Opens the context menu and chooses an item of it.
  void Choose(const std::string& item) {
    MenuItems();
    auto* menu = Table()->FindAs<NUVDlgContextualMenu>("CtxMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->UserChooseItem(item.c_str()), 1) << item << " is not offered";
  }
  NUVDlgStdFile* FolderChooser() const {
    auto* chooser = list_->FindAs<NUVDlgStdFile>("FolderChooser");
    return chooser && !chooser->IsDestructionRequested() ? chooser : nullptr;
  }

  // The texts of the boxes shown so far.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes_.Boxes()) out.push_back(b.text);
    return out;
  }

  // Runs body in a new process of this test program, so that what a process does only once (the
  // list's first fill, the root rule) starts fresh; the test fails when body does.
  static void InFreshProcess(const std::function<void()>& body) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
          body();
          nuvtest::DestroyAllWindows();
          std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }

  nuvtest::ScriptedModalHandler boxes_;
  NUVDlgDialog* host_ = nullptr;
  NUVFmuDLNameList* list_ = nullptr;
  std::vector<std::string> log_;
};
