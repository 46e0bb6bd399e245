// NUVFmuDLNameSearchTestFixture.h
// A workspace of DLNames over real folders and files, and a search dialog opened on it by an owner
// window that records what the dialog reports, driven as a user would.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "NUVDLNameRegistry.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgLabel.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushButton.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVToolkitTestSupport.h"

class SearchWorkspaceTest : public NUVWorkspaceTest {
protected:
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    owner_ = new NUVDlgDialog(nullptr, "Owner", 0);
    owner_->SetVisibility(2);
  }
  void TearDown() override {
    nuvtest::DestroyAllWindows();
    NUVWorkspaceTest::TearDown();
  }

  // Defines a DLName whose folder is folders/<folder> (created), below parent when given.
  std::string Define(const std::string& name, const std::string& parent, const std::string& folder) {
    const std::string path = MakeFolder("folders/" + folder);
    const NUVUnicodeString p(parent.c_str());
    const nuvtest::DLNameFolderPair folders = nuvtest::DLNameFolders(path, "W:" + name);
    const HRESULT rc =
        NUVSetDLNameMultiEx(name.c_str(), folders.unix.c_str(), folders.windows.c_str(), parent.empty() ? nullptr : &p);
    EXPECT_EQ(rc, S_OK) << "defining " << name;
    return path;
  }
  // A file of size bytes in folders/<folder>, modified at mtime (seconds since the epoch).
  std::string File(const std::string& folder, const std::string& name, std::size_t size, std::time_t mtime) {
    const std::string path = MakeFile("folders/" + folder + "/" + name, std::string(size, 'x'));
    nuvtest::SetModifiedTime(path, mtime);
    return path;
  }

  // The owner opens the dialog as the file dialog (0x8000) or the chooser (0x4000) does.
  NUVFmuDLNameSearch* Open(NUVStyle style, const std::string& start) {
    search_ = new NUVFmuDLNameSearch(owner_, "Search", style);
    search_->SetSearchString("*");
    search_->SetSearchPath(start.c_str());
    owner_->AddAnalyseNotificationCB(search_, search_->GetFileSelectedNotification(),
                                     [this](NUVCommand* sender, NUVNotification* n, NUVCommandClientData) {
                                       auto* result = static_cast<NUVFmuDLNameSearch_SearchNotification*>(n);
                                       reports_.push_back({});
                                       for (int i = 1; i <= result->GetCount(); ++i)
                                         reports_.back().push_back(result->GetDLNameList()[i].ConvertToChar() + "|" +
                                                                   result->GetFileNameList()[i].ConvertToChar());
                                       sender->RequestDelayedDestruction();
                                     });
    return search_;
  }

  template <class T>
  T* Widget(const char* key) const {
    T* widget = search_->FindAs<T>(key);
    EXPECT_NE(widget, nullptr) << key;
    return widget;
  }
  NUVDlgMultiList* List() const { return Widget<NUVDlgMultiList>("Ml"); }
  NUVDlgCheckButton* Option(const char* key) const { return search_->FindAs<NUVDlgCheckButton>(key); }
  // The user sets an option as wanted (clicking it when it is not).
  void SetOption(const char* key, bool on) {
    NUVDlgCheckButton* button = Option(key);
    ASSERT_NE(button, nullptr) << key;
    if ((button->GetState() == NUVDlgCheckButton::On) != on) {
      ASSERT_EQ(button->UserToggle(), 1) << key;
    }
  }
  // The user types a pattern and presses Search.
  void SearchFor(const std::string& pattern) {
    ASSERT_EQ(Widget<NUVDlgEditor>("Edt")->UserType(pattern.c_str()), 1);
    ASSERT_EQ(Widget<NUVDlgPushButton>("Pb")->UserPress(), 1);
  }
  // The rows of the result list: name, location, size and type, "|"-separated.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    NUVDlgMultiList* list = List();
    for (int r = 0; r < list->GetLineCount(); ++r)
      rows.push_back(list->GetColumnItem(1, r).ConvertToChar() + "|" + list->GetColumnItem(2, r).ConvertToChar() + "|" +
                     list->GetColumnItem(3, r).ConvertToChar() + "|" + list->GetColumnItem(4, r).ConvertToChar());
    return rows;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int r = 0; r < List()->GetLineCount(); ++r) names.push_back(List()->GetColumnItem(1, r).ConvertToChar());
    return names;
  }
  std::string Label(const char* key) const { return Widget<NUVDlgLabel>(key)->GetTitle().ConvertToChar(); }

  NUVDlgDialog* owner_ = nullptr;
  NUVFmuDLNameSearch* search_ = nullptr;
  std::vector<std::vector<std::string>> reports_;
};

// The tree most tests search:
//   A (folders/A: f.txt 1000 B, g.doc 3 KB, a sub-folder "sub")
//     B (folders/A/B: f.txt 2 KB, Upper.TXT 5 KB)
//       D (folders/A/B/D: deep.txt 10 KB)
//     C (its folder is gone)
//   ABCdef (folders/ABCdef, empty)
//   Beta (folders/Beta: b.txt 0 B)
class SearchTreeTest : public SearchWorkspaceTest {
protected:
  void SetUp() override {
    SearchWorkspaceTest::SetUp();
    const std::time_t t0 = 1700000000;   // 2023-11-14 22:13:20 UTC
    Define("A", "", "A");
    Define("B", "A", "A/B");
    Define("D", "B", "A/B/D");
    const std::string c = Define("C", "A", "A/C");
    nuvtest::RemoveTree(c);
    Define("ABCdef", "", "ABCdef");
    Define("Beta", "", "Beta");
    File("A", "f.txt", 1000, t0 + 300);
    File("A", "g.doc", 3 * 1024, t0 + 100);
    MakeFolder("folders/A/sub");
    File("A/B", "f.txt", 2 * 1024, t0 + 200);
    File("A/B", "Upper.TXT", 5 * 1024, t0 + 400);
    File("A/B/D", "deep.txt", 10 * 1024, t0 + 500);
    File("Beta", "b.txt", 0, t0 + 600);
  }
};
