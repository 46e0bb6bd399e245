// NUVDlgResourceTest.cpp
// Resource files of window classes: lookup by key through the base-class chain and added paths,
// widget titles from the ancestors' files, defaults when a file or key is missing.
#include <gtest/gtest.h>

#include "NUVDlgDialog.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgPushButton.h"
#include "NUVToolkitTestSupport.h"

namespace {

// A base window class with its own resource file, and a class derived from it with another.
class BaseWindow : public NUVDlgDialog {
public:
  using NUVDlgDialog::NUVDlgDialog;
  NUVString GetResourceFilename(int index) const override {
    // Index 0 names this class's own file; higher ones go to the base class less one. For
    // DerivedWindow, index 1 thus arrives here as 0, and index 2 reaches NUVDlgDialog as 0, where
    // the name is empty.
    return index == 0 ? NUVString("NUVTestBaseWindow") : NUVDlgDialog::GetResourceFilename(index - 1);
  }
};
class DerivedWindow : public BaseWindow {
public:
  // BaseWindow is built first; virtual calls made meanwhile reach BaseWindow's file list, and
  // those made from this body reach the override below.
  DerivedWindow(NUVDialog* parent, const NUVString& key) : BaseWindow(parent, key) {
    // Widgets built in the constructor body already see this class's files.
    frame = new NUVDlgFrame(this, "Frame");
    label = new NUVDlgLabel(frame, "LookIn");
    button = new NUVDlgPushButton(frame, "Up");
  }
  NUVString GetResourceFilename(int index) const override {
    return index == 0 ? NUVString("NUVTestDerivedWindow") : BaseWindow::GetResourceFilename(index - 1);
  }
  NUVDlgFrame* frame;
  NUVDlgLabel* label;
  NUVDlgPushButton* button;
};

class Resources : public NUVWorkspaceTest {
protected:
  void Write(const std::string& name, const std::string& content) {
    nuvtest::WriteFile(InHome("resources/" + name + ".resources"), content);
  }
  // Joins the return value and the text, as in "1:b" or "0:the default". The fallback goes in as
  // the text, so a failed lookup must leave it untouched.
  static std::string Lookup(const NUVDialog* w, const char* key, const char* fallback) {
    NUVUnicodeString text(fallback);
    int found = w->GetResourceValueFromKey(key, text);
    return std::to_string(found) + ":" + text.ConvertToChar();
  }
};

TEST_F(Resources, KeysComeFromTheClassFileThenTheBaseClassFilesThenTheAddedPaths) {
  Write("NUVTestDerivedWindow", "Title = Derived title\nOnlyDerived = d\n");
  Write("NUVTestBaseWindow", "Title = Base title\nOnlyBase = b\n");
  Write("NUVTestOther", "Titles.DLName = Name column\nTitles.Lock = Lock column\nLock = not under the path\n");
  auto* window = new DerivedWindow(nullptr, "Win");
  // Keys are looked up in this file with "Titles." in front: Lock finds Titles.Lock and not the
  // bare Lock, and Titles.DLName would need Titles.Titles.DLName, so it keeps the default.
  window->AddResourcePath("NUVTestOther", "Titles");
  EXPECT_STREQ(window->GetResourceFilename(0).c_str(), "NUVTestDerivedWindow");
  EXPECT_STREQ(window->GetResourceFilename(1).c_str(), "NUVTestBaseWindow");
  EXPECT_TRUE(window->GetResourceFilename(2).IsEmpty());
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"Title", "1:Derived title"}, {"OnlyDerived", "1:d"},       {"OnlyBase", "1:b"},
      {"DLName", "1:Name column"},  {"Lock", "1:Lock column"},    {"Missing", "0:the default"},
      {"Titles.DLName", "0:the default"},
  };
  for (const Case& c : cases) EXPECT_EQ(Lookup(window, c.key, "the default"), c.expected) << c.key;
  EXPECT_EQ(window->GetTitle().ConvertToChar(), "Derived title");
}

TEST_F(Resources, WidgetTitlesComeFromTheNearestAncestorFileThatHasThem) {
  // The first key is just the label's own name; the second spells out the path below the window,
  // Frame then Up. Both end in .Title.
  Write("NUVTestDerivedWindow", "LookIn.Title = Look in:\nFrame.Up.Title = Up one level\n");
  auto* window = new DerivedWindow(nullptr, "Win");
  EXPECT_EQ(window->label->GetTitle().ConvertToChar(), "Look in:");
  EXPECT_EQ(window->button->GetTitle().ConvertToChar(), "Up one level") << "a key path below the window";
  // A title set in code wins over the one from the file.
  window->label->SetTitle("Set by the program");
  EXPECT_EQ(window->label->GetTitle().ConvertToChar(), "Set by the program");
  EXPECT_TRUE(window->frame->GetTitle().IsEmpty());
}

TEST_F(Resources, AMissingFileOrKeyLeavesTheDefault) {
  auto* window = new DerivedWindow(nullptr, "Win");
  EXPECT_EQ(Lookup(window, "Title", "File Selection"), "0:File Selection");
  EXPECT_TRUE(window->GetTitle().IsEmpty());
  // The second line has no equals sign. The file is written after the window was built and after a
  // failed lookup, so the first miss must not be remembered.
  Write("NUVTestDerivedWindow", "Other = x\nbroken line\n");
  // Capture has to start before the lookup, since that is when the file is read and the bad line
  // reported.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Lookup(window, "Title", "Save As"), "0:Save As");
  std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("NUVTestDerivedWindow.resources:2: malformed line skipped"), std::string::npos) << trace;
}

}  // namespace
