// NUVDlgVisitorTest.cpp
// A visitor reaches every kind of widget without casts; a kind it does not handle falls back to the
// kind it derives from, and a class built on a toolkit kind is visited as that kind.
#include <gtest/gtest.h>

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVDlgStdFile.h"
#include "NUVDlgVisitor.h"
#include "NUVToolkitTestSupport.h"

namespace {

// A frame of the program's own, as the module builds them.
class OwnFrame : public NUVDlgFrame {
public:
  // Passes both arguments on and overrides nothing, so Accept on an OwnFrame runs the one
  // inherited from NUVDlgFrame and the widget is noted as "Own:Frame".
  OwnFrame(NUVDialog* parent, const NUVString& key) : NUVDlgFrame(parent, key) {}
};

// Names the Visit each widget of a tree reaches, "key:Visit".
struct KindNames : NUVDlgVisitor {
  std::vector<std::string> seen;
  // Each Visit override passes its own name here, so an entry shows which override ran. The combo
  // reaching VisitCombo gives "Combo:Combo".
  void Note(NUVDialog& w, const char* visit) { seen.push_back(w.GetKey().Str() + ":" + visit); }
  // Notes the widget first and then each subtree in GetChildren order. The expected lists depend
  // on this parent-before-children order, so "Menu" stands between "List" and "Item".
  void Walk(NUVDialog& w) {
    w.Accept(*this);
    for (NUVDialog* child : w.GetChildren()) Walk(*child);
  }
};

// Every override notes a different name, so a kind that falls back shows up as a wrong entry.
// Without VisitNotify, for instance, "error" would be noted as "Window", as happens in
// WindowsAndFrames.
struct EveryKind : KindNames {
  void VisitWidget(NUVDialog& w) override { Note(w, "Widget"); }
  void VisitFrame(NUVDlgFrame& w) override { Note(w, "Frame"); }
  void VisitLabel(NUVDlgLabel& w) override { Note(w, "Label"); }
  void VisitPushButton(NUVDlgPushButton& w) override { Note(w, "PushButton"); }
  void VisitCheckButton(NUVDlgCheckButton& w) override { Note(w, "CheckButton"); }
  void VisitRadioButton(NUVDlgRadioButton& w) override { Note(w, "RadioButton"); }
  void VisitCombo(NUVDlgCombo& w) override { Note(w, "Combo"); }
  void VisitEditor(NUVDlgEditor& w) override { Note(w, "Editor"); }
  void VisitMultiList(NUVDlgMultiList& w) override { Note(w, "MultiList"); }
  void VisitContextualMenu(NUVDlgContextualMenu& w) override { Note(w, "ContextualMenu"); }
  void VisitPushItem(NUVDlgPushItem& w) override { Note(w, "PushItem"); }
  void VisitLock(NUVDlgLock& w) override { Note(w, "Lock"); }
  void VisitWindow(NUVDlgDialog& w) override { Note(w, "Window"); }
  void VisitNotify(NUVDlgNotify& w) override { Note(w, "Notify"); }
  void VisitFile(NUVDlgFile& w) override { Note(w, "File"); }
};

// Handles windows and frames only: everything else arrives where its kind derives from.
struct WindowsAndFrames : KindNames {
  // The end of the fallback chain: labels, buttons, lists, menus and the plain widget all arrive
  // here.
  void VisitWidget(NUVDialog& w) override { Note(w, "Widget"); }
  void VisitWindow(NUVDlgDialog& w) override { Note(w, "Window"); }
  void VisitFrame(NUVDlgFrame& w) override { Note(w, "Frame"); }
};

// Builds one tree holding each kind the visitors can name, and both tests walk it from the window
// down.
class Visitor : public NUVWorkspaceTest {
protected:
  // The base SetUp runs before the first widget is built. The order of creation below is the order
  // both expected lists rely on, so a widget added here needs an entry at the same place in each.
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    window = new NUVDlgDialog(nullptr, "Win");
    auto* frame = new OwnFrame(window, "Own");
    new NUVDlgLabel(frame, "Label");
    new NUVDlgPushButton(frame, "Push");
    new NUVDlgCheckButton(frame, "Check");
    new NUVDlgRadioButton(frame, "Radio");
    new NUVDlgCombo(frame, "Combo");
    new NUVDlgEditor(frame, "Editor");
    // The list and the menu are kept in variables because each is the parent of the next widget,
    // which makes the walk recurse below the frame's direct children.
    auto* list = new NUVDlgMultiList(frame, "List");
    auto* menu = new NUVDlgContextualMenu(list, "Menu");
    new NUVDlgPushItem(menu, "Item");
    new NUVDlgLock(frame, "Lock", NUVSettingInfo());
    // This widget and the two after it hang on the window, not on the frame, so they are noted
    // after the frame's whole subtree.
    new NUVDlgNotify(window, "error", 0x10000200);
    new NUVDlgStdFile(window, "Chooser");
    new NUVDialog(window, "Plain");
  }
  NUVDlgDialog* window = nullptr;
};

TEST_F(Visitor, EachKindReachesItsOwnVisit) {
  EveryKind visitor;
  visitor.Walk(*window);
  // "Chooser" is built as a NUVDlgStdFile, which has no Visit of its own here, and so arrives as
  // "File".
  EXPECT_EQ(visitor.seen, (std::vector<std::string>{"Win:Window", "Own:Frame", "Label:Label", "Push:PushButton",
                                                    "Check:CheckButton", "Radio:RadioButton", "Combo:Combo",
                                                    "Editor:Editor", "List:MultiList", "Menu:ContextualMenu",
                                                    "Item:PushItem", "Lock:Lock", "error:Notify", "Chooser:File",
                                                    "Plain:Widget"}));
}

TEST_F(Visitor, AKindNotHandledArrivesAsTheKindItDerivesFrom) {
  WindowsAndFrames visitor;
  visitor.Walk(*window);
  // "error" and "Chooser" stop at VisitWindow, the nearest handled kind, while "Check" and "Radio"
  // find nothing handled before VisitWidget.
  EXPECT_EQ(visitor.seen, (std::vector<std::string>{"Win:Window", "Own:Frame", "Label:Widget", "Push:Widget",
                                                    "Check:Widget", "Radio:Widget", "Combo:Widget", "Editor:Widget",
                                                    "List:Widget", "Menu:Widget", "Item:Widget", "Lock:Widget",
                                                    "error:Window", "Chooser:Window", "Plain:Widget"}));
}

}  // namespace
