// The administration dialog and its panel, asked of the DLName environment from compatibility level
// 18 on: the buttons the user may use, the level shown in the combo and the list, the search
// options, the search, the import and export, and the deletion, driven as a user would.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgPushItem.h"
#include "NUVDlgStdFile.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameAdmin.h"
#include "NUVFmuDLNameAdminController.h"
#include "NUVFmuDLNameDLNCombo.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVFmuDLNameList.h"
#include "NUVFmuDLNameNewConfigure.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVIFmuDocEnv.h"
#include "NUVInstantiateComponent.h"
#include "NUVRelease.h"
#include "NUVSettingsPageTest.h"

namespace {

using Strings = std::vector<std::string>;

// The cases share one pattern: files, registry and environment are prepared first, Open() then
// shows the dialog, and the helpers find widgets by path and act through the User... calls. Those
// calls answer 1 when the action was accepted and 0 when it was refused, which is why the return
// values are asserted. Frame() and the helpers built on it dereference dialog_, so Open() has to
// come first.
class AdminTest : public NUVSettingsPageTest {
protected:
  void SetUp() override {
    // The variable is removed after the base set-up so that a value from the shell or from an
    // earlier case cannot switch off creation at the root. AdminRules sets it to an empty string
    // and expects an effect, so its mere presence counts.
    NUVSettingsPageTest::SetUp();
    ::unsetenv("NO_DLNAME_CREATION_ON_ROOT_AS_USER");
  }
  void TearDown() override {
    // The component failure is global to the process; left in place, it would reach the cases that
    // run after this one.
    NUVSetComponentFailure(nullptr, S_OK);
    NUVSettingsPageTest::TearDown();
  }

  // The site's reference level: its DLName store lines and its settings files.
  std::string Site() {
    // Call this before Open(), as the cases here do, so that the dialog is built with the
    // reference level in place. AdminRules gets here twice when the list is locked, once directly
    // and once through LockTheDLNameDefinitions(), with the same folder name.
    const std::string site = MakeFolder("site");
    ::setenv("NUVReferenceSettingPath", site.c_str(), 1);
    return site;
  }
  void LockTheDLNameDefinitions() {
    // The [R] mark in front of the entry is what locks the list: with this line at the reference
    // level, IsListLocked() is expected to answer true.
    nuvtest::WriteFile(Site() + "/settings/NUVFmuDocEnvironments.txt", "[R] NUVFmuDLNameDocEnv\n");
  }

  // The host asks the environment for its settings page and shows it.
  NUVFmuDLNameNewConfigure* Open(NUVDialog* parent = nullptr) {
    // The environment keeps one dialog and answers it again on later requests, so a second Open()
    // in a case shows the hidden dialog again instead of building another. An answer of another
    // type becomes null through the cast and is reported by the EXPECT; an ASSERT cannot be used
    // in a function that returns a value.
    dialog_ = dynamic_cast<NUVFmuDLNameNewConfigure*>(RequestSettingsPage("Administration", 0x2000200, parent));
    EXPECT_NE(dialog_, nullptr);
    if (dialog_) dialog_->SetVisibility(NUVDialog::Shown);
    return dialog_;
  }
  // The path is looked up anew at each call rather than kept, so no widget pointer has to be
  // maintained beside dialog_.
  NUVFmuDLNameAdmin* Frame() const { return dialog_->FindAs<NUVFmuDLNameAdmin>("AdmDLName"); }
  NUVFmuDLNameList* List() const { return Frame()->FindAs<NUVFmuDLNameList>("DLNameFrame"); }
  NUVDlgMultiList* Table() const { return List()->GetMultiList(); }
  NUVFmuDLNameDLNCombo* Combo() const { return Frame()->FindAs<NUVFmuDLNameDLNCombo>("FrameCmd/Combo"); }
  // The key is completed to a path below the command frame, for instance "PBCreate" to
  // "FrameCmd/PBCreate". The option buttons sit directly in the administration frame, so Option()
  // takes its key unchanged.
  NUVDlgPushButton* Button(const char* key) const {
    auto* button = Frame()->FindAs<NUVDlgPushButton>((std::string("FrameCmd/") + key).c_str());
    EXPECT_NE(button, nullptr) << key;
    return button;
  }
  int Press(const char* key) const { return Button(key)->UserPress(); }
  NUVDlgCheckButton* Option(const char* key) const { return Frame()->FindAs<NUVDlgCheckButton>(key); }

  // "Create Delete Import Export Search", each 1 (available) or 0.
  std::string Available() const {
    // Position matters when reading the result: "1 0 1 1 1" means that only Delete is unavailable,
    // the usual state when no row is selected.
    std::string text;
    for (const char* key : {"PBCreate", "PBDelete", "PBImport", "PBExport", "PBSearch"})
      text += std::string(text.empty() ? "" : " ") + (Button(key)->GetSensitivity() == NUVDialog::Sensitive ? "1" : "0");
    return text;
  }
  // The level as the combo and the list show it; "" for the root DLNames.
  std::string ComboLevel() const {
    NUVUnicodeString level;
    Combo()->GetDLName(level);
    return level.ConvertToChar();
  }
  std::string ListLevel() const { return List()->GetCurrentLevel().ConvertToChar(); }
  // Names come in the order of the table's lines, so comparisons with Rows() check the order as
  // well as the content. Only the level shown is covered.
  Strings Rows() const {
    Strings names;
    for (int r = 0; r < Table()->GetLineCount(); ++r)
      names.push_back(Table()->GetColumnItem(NUVFmuDLNameList::DLNameColumn, r).ConvertToChar());
    return names;
  }
  // The row is worked out afresh on each call because changing level, creating or deleting refills
  // the table. A name that is not shown gives -1, which Click() turns into a failure.
  int RowOf(const std::string& name) const {
    const Strings names = Rows();
    for (std::size_t r = 0; r < names.size(); ++r)
      if (names[r] == name) return static_cast<int>(r);
    return -1;
  }
  // A failed ASSERT leaves only this helper, not the case that called it; the case goes on and its
  // own checks then fail too. The same holds for Pick().
  void Click(const std::string& name) {
    ASSERT_GE(RowOf(name), 0) << name;
    ASSERT_EQ(Table()->UserClickCell(RowOf(name), NUVFmuDLNameList::DLNameColumn), 1) << name;
  }
  // The user picks the combo's line showing name ("" the root line).
  void Pick(const std::string& name) {
    auto* combo = Combo()->FindAs<NUVDlgCombo>("Combo");
    ASSERT_NE(combo, nullptr);
    // The combo is dropped before its lines are read, in the order a user would follow, and the
    // line is then chosen from what the drop shows.
    ASSERT_EQ(combo->UserDrop(), 1);
    for (int i = 0; i < combo->GetLineCount(); ++i) {
      // Trimming removes the blanks around the name, so a line that is indented still compares
      // equal to the plain name.
      const std::string text = combo->GetLine(i).Trimmed().ConvertToChar();
      if ((name.empty() && i == 0) || text == name) {
        ASSERT_EQ(combo->UserSelectLine(i), 1);
        return;
      }
    }
    FAIL() << name << " is not in the combo";
  }
  // Names from every level are listed here, unlike Rows(). After the import case this gives A, NEW
  // and SUB, while the list at the root shows A and NEW.
  static Strings Registry() { return nuvtest::DLNameNames(); }
  // The four options as stored: DLNames only, sub-DLNames, case, root DLNames.
  static std::string StoredOptions() {
    // The digits follow the order of OptionStates(), so the two strings can be compared with the
    // same literal: "0110" is sub-DLNames and case sensitivity on, the other two off.
    std::string text;
    for (auto option : {NUVFmuDLNameAdminController::DLNameOnly, NUVFmuDLNameAdminController::SubDLName,
                        NUVFmuDLNameAdminController::OptCases, NUVFmuDLNameAdminController::RootDLName}) {
      // Starting from 0 gives a defined digit even if the call leaves the value untouched; its
      // result is not looked at.
      unsigned char value = 0;
      NUVFmuDLNameAdminController::GetSetting(option, value);
      text += std::to_string(value);
    }
    return text;
  }
  // This reads the buttons, StoredOptions() reads the settings. They can differ while the dialog
  // is open, which the export case uses. A state other than On counts as 0.
  std::string OptionStates() const {
    std::string text;
    for (const char* key : {"DLNamesonly", "SubDLNames", "CaseSensitif", "RootDLName"})
      text += Option(key)->GetState() == NUVDlgCheckButton::On ? "1" : "0";
    return text;
  }
  // The record grows over the whole case, so a comparison with one text also proves that no other
  // box appeared before it.
  Strings BoxTexts() const {
    Strings texts;
    for (const nuvtest::ModalRecord& box : modal_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // Null until Open() has run. The dialog goes away with the host's window, so the fixture does
  // not delete it.
  NUVFmuDLNameNewConfigure* dialog_ = nullptr;
};

// ---- the dialog and the request -------------------------------------------------------------------

TEST_F(AdminTest, TheRequestGivesTheAdministrationDialogAndKeepsIt) {
  Define("A");
  NUVFmuDLNameNewConfigure* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(dialog->IsA(), "NUVFmuDLNameNewConfigure");
  EXPECT_EQ(dialog->GetParent(), host_);
  EXPECT_EQ(dialog->GetStyle(), 0x80600u);  // (0x2000200 & 0x200) | 0x80400
  // The requested value is kept whole, although the bit 0x2000000 does not reach the effective
  // style checked above.
  EXPECT_EQ(dialog->GetRequestedStyle(), 0x2000200u);
  EXPECT_EQ(dialog->GetResourceFilename(0), NUVString("NUVFmuDLNameNewConfigure"));
  NUVRect rect;
  dialog->GetRectDimensions(rect);
  // Only the sum of position and size is compared, which leaves open how it is divided among the
  // four.
  EXPECT_EQ(rect.x + rect.y + rect.dy + rect.dx, 1500);
  EXPECT_EQ(dialog->GetDefaultButton(), 0);
  NUVFmuDLNameAdmin* frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetVisibility(), NUVDialog::Shown);
  EXPECT_EQ(dialog->GetAttachment(frame), NUVDialog::AttachAll);
  EXPECT_STREQ(frame->IsA(), "NUVFmuDLNameAdmin");
  EXPECT_EQ(frame->GetResourceFilename(0), NUVString("NUVFmuDLNameAdmin"));
  // A second request, for another parent, answers the first dialog.
  auto* other = new NUVDlgDialog(nullptr, "Other", 0);
  NUVDialog* again = nullptr;
  // Parent, title and style all differ from the first request, so the same pointer coming back
  // shows that none of them leads to a new dialog.
  EXPECT_EQ(environment_->GetConfigurationDialog(other, "Else", 0, again), S_OK);
  EXPECT_EQ(again, dialog);
}

TEST_F(AdminTest, OKCancelAndCloseOnlyHideTheDialogAndTellTheHostsWindow) {
  Define("A");
  Open();
  Strings heard;
  // The three pairs need one common type to form the list; std::pair deduces const char* for the
  // literals in spite of their different lengths. The callback copies what, which ends with each
  // turn of the loop, and refers to heard, which outlives the presses.
  for (auto [notification, what] : {std::pair{dialog_->GetDiaOKNotification(), "OK"},
                                    std::pair{dialog_->GetDiaCANCELNotification(), "Cancel"},
                                    std::pair{dialog_->GetWindCloseNotification(), "Close"}})
    host_->AddAnalyseNotificationCB(dialog_, notification,
                                    [&heard, what](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                      heard.push_back(what);
                                    });
  Press("PBCreate");
  const Strings created = Registry();
  // A and the newly created DLName make two. The list is kept to show that Cancel leaves the
  // creation in place.
  ASSERT_EQ(created.size(), 2u);
  ASSERT_EQ(dialog_->UserPressCancel(), 1);
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Hidden);
  EXPECT_EQ(Registry(), created) << "nothing is rolled back";
  // The callbacks are attached to the dialog object, and reopening gives the same object, so they
  // need no second registration.
  Open();
  ASSERT_EQ(dialog_->UserPressOK(), 1);
  Open();
  ASSERT_EQ(dialog_->UserCloseWindow(), 1);
  EXPECT_EQ(dialog_->GetVisibility(), NUVDialog::Hidden);
  // The order is that of the user's actions, not that of the registrations, and each action is
  // heard exactly once.
  EXPECT_EQ(heard, (Strings{"Cancel", "OK", "Close"}));
}

// ---- the starting state and the availability rules -------------------------------------------------

TEST_F(AdminTest, StartsAtTheRootLevelWithTheWidgetsInPlace) {
  Define("A");
  Define("B");
  Define("SUB", "A");
  Open();
  EXPECT_EQ(ComboLevel(), "");
  EXPECT_EQ(ListLevel(), "");
  // SUB is missing on purpose: its parent is A, so it belongs to the level below.
  EXPECT_EQ(Rows(), (Strings{"A", "B"}));
  for (const char* path : {"FrameCmd", "FrameCmd/Combo", "LKListe", "DLNameFrame", "FrameSearch", "DLNamesonly",
                           "_opt_DLNameOnly", "SubDLNames", "_opt_SubDLNames", "CaseSensitif",
                           "_opt_CaseSensetivity", "RootDLName", "_opt_RootDLName"})
    EXPECT_NE(Frame()->Find(path), nullptr) << path;
  EXPECT_EQ(Available(), "1 0 1 1 1");
  // The list is the detailed, editable one, with its context menu.
  EXPECT_NE(Table()->FindAs<NUVDlgContextualMenu>("CtxMenu"), nullptr);
}

// One row of the availability table: the conditions set before the dialog opens, one user action,
// and the buttons expected afterwards in the format of Available(). An action must match one of
// the listed words exactly, since an unknown word would do nothing and count as "start".
struct RuleCase {
  const char* what;
  bool administrator;
  bool noRootCreation;
  bool listLocked;
  const char* action;       // "start", "select O", "select R", "down", "up"
  const char* available;    // Create Delete Import Export Search
};

class AdminRules : public AdminTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(AdminRules, ButtonsFollowTheModeTheLockAndTheSelection) {
  const RuleCase& c = GetParam();
  // The mode, the variable, the site's files and the user's DLNames are all in place before
  // Open(), so the dialog is first shown under the conditions of the case.
  if (c.administrator) Administrator();
  if (c.noRootCreation) ::setenv("NO_DLNAME_CREATION_ON_ROOT_AS_USER", "", 1);
  const std::string site = Site();
  // SITE comes from the reference level and carries R in its last field. Selecting it leaves
  // Delete unavailable, whereas LOCKED, which the user locks below, can still be deleted.
  nuvtest::WriteFile(site + "/dlnames", "SITE\t/srv/site\tS:\\\\site\t\tR\n");
  if (c.listLocked) LockTheDLNameDefinitions();
  Define("LOCKED");
  Define("SUB", "LOCKED");
  ASSERT_EQ(NUVSetLockDLName("LOCKED", 1), S_OK);
  Open();
  const std::string action = c.action;
  if (action == "select O") Click("LOCKED");
  if (action == "select R") Click("SITE");
  // A double click on the row enters LOCKED, where SUB is the only child. This takes the case off
  // the root, where the ban on creation no longer applies.
  if (action == "down") {
    ASSERT_EQ(Table()->UserDoubleClick(RowOf("LOCKED"), NUVFmuDLNameList::DLNameColumn), 1);
  }
  // Going down and back shows that availability is worked out again at each change of level;
  // otherwise Create would keep the 1 it had below the root.
  if (action == "up") {
    Pick("LOCKED");
    Pick("");
  }
  EXPECT_EQ(Available(), c.available) << c.what;
}

// Three rules can be read from the rows. The variable stops creation only at the root and only for
// a plain user. Delete needs a selected DLName that is not locked R. A locked list leaves nothing
// but Search, even for an administrator, with a selection or one level down.
INSTANTIATE_TEST_SUITE_P(Rules, AdminRules, ::testing::Values(
    RuleCase{"user", false, false, false, "start", "1 0 1 1 1"},
    RuleCase{"administrator", true, false, false, "start", "1 0 1 1 1"},
    RuleCase{"user, no root creation", false, true, false, "start", "0 0 1 1 1"},
    RuleCase{"user, no root creation, one level down", false, true, false, "down", "1 0 1 1 1"},
    RuleCase{"user, no root creation, back up", false, true, false, "up", "0 0 1 1 1"},
    RuleCase{"administrator, no root creation", true, true, false, "start", "1 0 1 1 1"},
    RuleCase{"a DLName locked O", false, false, false, "select O", "1 1 1 1 1"},
    RuleCase{"a DLName locked R", false, false, false, "select R", "1 0 1 1 1"},
    RuleCase{"list locked", false, false, true, "start", "0 0 0 0 1"},
    RuleCase{"list locked, administrator", true, false, true, "select O", "0 0 0 0 1"},
    RuleCase{"list locked, one level down", true, false, true, "down", "0 0 0 0 1"}));

TEST_F(AdminTest, ALockedListIsReadOnlyWithoutContextMenu) {
  LockTheDLNameDefinitions();
  Define("A");
  Open();
  EXPECT_TRUE(Frame()->IsListLocked());
  EXPECT_EQ(Frame()->FindAs<NUVDlgLock>("LKListe")->IsLocked(), 1);
  EXPECT_EQ(Table()->FindAs<NUVDlgContextualMenu>("CtxMenu"), nullptr);
  // The lock has to hold in the widgets themselves: the cell refuses the edit and the button
  // refuses the press, and the registry check then confirms that nothing was written.
  EXPECT_EQ(Table()->UserEditCell(RowOf("A"), NUVFmuDLNameList::DLNameColumn, "B"), 0);
  EXPECT_EQ(Press("PBCreate"), 0);
  EXPECT_EQ(Registry(), Strings{"A"});
}

TEST_F(AdminTest, WithoutTheHostsComponentTheListIsNotLocked) {
  LockTheDLNameDefinitions();
  // The lock file is the same as in the case before, but the component cannot be created, so the
  // lock is not learned. The expected outcome is an editable list with empty setting information,
  // not an error. The failure must be set before Open().
  NUVSetComponentFailure("NUVSysDLNameSettingCtrl", E_FAIL);
  Define("A");
  Open();
  EXPECT_FALSE(Frame()->IsListLocked());
  EXPECT_TRUE(Frame()->GetListSettingInfo().IsEmpty());
  EXPECT_EQ(Frame()->FindAs<NUVDlgLock>("LKListe")->IsLocked(), 0);
  EXPECT_EQ(Available(), "1 0 1 1 1");
}

// ---- the level ------------------------------------------------------------------------------------

TEST_F(AdminTest, TheComboAndTheListShowTheSameLevel) {
  Define("A");
  Define("SUB", "A");
  Define("DEEP", "SUB");
  Open();
  Pick("A");
  EXPECT_EQ(ComboLevel(), "A");
  EXPECT_EQ(ListLevel(), "A");
  EXPECT_EQ(Rows(), Strings{"SUB"});
  // Row 0 is SUB, the only child of A, so the double click goes one level down, and the combo must
  // follow although the action came from the list.
  ASSERT_EQ(Table()->UserDoubleClick(0, NUVFmuDLNameList::DLNameColumn), 1);
  EXPECT_EQ(ComboLevel(), "SUB");
  EXPECT_EQ(Rows(), Strings{"DEEP"});
  // Here the combo leads and the list must follow, from SUB back to its parent A.
  ASSERT_EQ(Combo()->FindAs<NUVDlgPushButton>("Up")->UserPress(), 1);
  EXPECT_EQ(ComboLevel(), "A");
  EXPECT_EQ(ListLevel(), "A");
  // The list's own "up" item.
  Click("SUB");
  // From A the parent level is the root, so the menu item must empty both levels.
  auto* menu = Table()->FindAs<NUVDlgContextualMenu>("CtxMenu");
  ASSERT_EQ(Table()->UserOpenContextMenu(), 1);
  ASSERT_EQ(menu->UserChooseItem("UPCtxt"), 1);
  EXPECT_EQ(ComboLevel(), "");
  EXPECT_EQ(ListLevel(), "");
}

// ---- the search options ---------------------------------------------------------------------------

TEST_F(AdminTest, TheOptionsAreShownAsStoredAndReadingThemWritesNothing) {
  // The result "1010" differs from the defaults "0100" in three places, so buttons filled with
  // defaults instead of the stored values would be noticed.
  ASSERT_EQ(NUVFmuDLNameAdminController::SetDLNameOnlySetting(1), S_OK);
  ASSERT_EQ(NUVFmuDLNameAdminController::SetOptCasesSetting(1), S_OK);
  ASSERT_EQ(NUVFmuDLNameAdminController::SetRootDLNameSettings(0), S_OK);
  ASSERT_EQ(NUVFmuDLNameAdminController::SetSubDLNameSetting(0), S_OK);
  const std::string file = InHome("settings/DLNameSearchOptions.txt");
  // The text is read before the dialog opens and compared whole at the end, so even a rewrite that
  // changed only the layout would fail.
  const std::string before = nuvtest::ReadFile(file);
  Define("A");
  Open();
  EXPECT_EQ(OptionStates(), "1010");
  EXPECT_EQ(StoredOptions(), "1010");
  EXPECT_EQ(nuvtest::ReadFile(file), before);
}

TEST_F(AdminTest, ToggleingOneOptionWritesAllFourInOrder) {
  Define("A");
  Open();
  // The file is still absent after Open(), so showing the defaults has not stored them; the toggle
  // below is what creates it.
  ASSERT_FALSE(nuvtest::Exists(InHome("settings/DLNameSearchOptions.txt")));
  ASSERT_EQ(OptionStates(), "0100");  // the defaults
  ASSERT_EQ(Option("CaseSensitif")->UserToggle(), 1);
  EXPECT_EQ(StoredOptions(), "0110");
  // All four are written, sub-DLNames first, then DLNames only, case sensitivity, root DLNames.
  const std::string text = nuvtest::ReadFile(InHome("settings/DLNameSearchOptions.txt"));
  const std::size_t sub = text.find("SubDLName");
  const std::size_t only = text.find("DLNameOnly");
  const std::size_t cases = text.find("OptCases");
  const std::size_t root = text.find("RootDLName");
  // Checking root alone is enough. npos is the largest size_t, so if one of the other names were
  // missing, its comparison with the next position would fail.
  ASSERT_NE(root, std::string::npos) << text;
  EXPECT_LT(sub, only) << text;
  EXPECT_LT(only, cases) << text;
  EXPECT_LT(cases, root) << text;
}

TEST_F(AdminTest, AnOptionTheSiteLocksCannotBeChanged) {
  // Case sensitivity is off by default, so the state On proves that the site's value is used. The
  // lock covers just the option named, and SubDLNames stays available.
  nuvtest::WriteFile(Site() + "/settings/DLNameSearchOptions.txt", "[R] OptCases = 1\n");
  Define("A");
  Open();
  EXPECT_EQ(Option("CaseSensitif")->GetState(), NUVDlgCheckButton::On);
  EXPECT_EQ(Option("CaseSensitif")->GetSensitivity(), NUVDialog::Insensitive);
  EXPECT_EQ(Option("CaseSensitif")->UserToggle(), 0);
  EXPECT_EQ(Option("SubDLNames")->GetSensitivity(), NUVDialog::Sensitive);
}

// ---- the search -----------------------------------------------------------------------------------

TEST_F(AdminTest, ASearchResultBecomesTheLevelOfTheComboAndTheList) {
  Define("A");
  Define("SUB", "A");
  Define("TARGET", "SUB");
  Define("B");
  Open();
  // B lies outside the branch of TARGET and has no children. The dialog must take it over as its
  // search path, and the result must then replace it.
  Pick("B");
  ASSERT_EQ(Press("PBSearch"), 1);
  auto* search = Frame()->FindAs<NUVFmuDLNameSearch>("Search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GetMode(), NUVFmuDLNameSearch::DLNamesOnlyMode);
  EXPECT_EQ(search->GetSearchPath().ConvertToChar(), "B");
  // The user searches every DLName from the roots and picks TARGET.
  if (search->FindAs<NUVDlgCheckButton>("RootDLName")->GetState() != NUVDlgCheckButton::On) {
    ASSERT_EQ(search->FindAs<NUVDlgCheckButton>("RootDLName")->UserToggle(), 1);
  }
  // Of A, SUB, TARGET and B only TARGET matches the pattern, hence the single result line.
  ASSERT_EQ(search->FindAs<NUVDlgEditor>("Edt")->UserType("TARG*"), 1);
  ASSERT_EQ(search->FindAs<NUVDlgPushButton>("Pb")->UserPress(), 1);
  auto* results = search->FindAs<NUVDlgMultiList>("Ml");
  ASSERT_EQ(results->GetLineCount(), 1);
  ASSERT_EQ(results->UserClickCell(0, 1), 1);
  ASSERT_EQ(search->UserPressOK(), 1);
  // The search dialog is released by delayed destruction, so the queue has to be run before Find()
  // can be expected to answer null.
  nuvtest::ProcessDelayedDestructions();
  EXPECT_EQ(ComboLevel(), "TARGET");
  EXPECT_EQ(ListLevel(), "TARGET");
  EXPECT_EQ(Frame()->Find("Search"), nullptr) << "the search dialog is released";
}

TEST_F(AdminTest, ASearchClosedWithoutAChoiceChangesNothing) {
  Define("A");
  Define("SUB", "A");
  Open();
  Pick("A");
  ASSERT_EQ(Press("PBSearch"), 1);
  auto* search = Frame()->FindAs<NUVFmuDLNameSearch>("Search");
  ASSERT_NE(search, nullptr);
  // Closing the window stands for leaving without a result: the level A must stay, but the dialog
  // must be released just as after OK.
  ASSERT_EQ(search->UserCloseWindow(), 1);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_EQ(ComboLevel(), "A");
  EXPECT_EQ(ListLevel(), "A");
  EXPECT_EQ(Frame()->Find("Search"), nullptr);
}

// ---- import and export ----------------------------------------------------------------------------

TEST_F(AdminTest, AnExportToANewFileWritesTheDefinitionsAndResetsTheFrame) {
  Define("A");
  Define("SUB", "A");
  Open();
  Pick("A");
  // Written behind the open frame, this leaves the button at "0100" while the store holds "0110".
  // Only a frame that reads the options again after the export can show the new value.
  ASSERT_EQ(NUVFmuDLNameAdminController::SetOptCasesSetting(1), S_OK);  // changed meanwhile
  ASSERT_EQ(Press("PBExport"), 1);
  auto* box = Frame()->FindAs<NUVDlgStdFile>("FSB_export");
  ASSERT_NE(box, nullptr);
  // The name is given without an extension, and the definitions are then found in "export.txt".
  const std::string file = InHome("export");
  ASSERT_EQ(box->UserChooseFile(file.c_str()), 1);
  nuvtest::ProcessDelayedDestructions();
  const std::string text = nuvtest::ReadFile(file + ".txt");
  // The line break in front and the tab behind make sure that SUB is found as the first field of a
  // line of its own, not as part of another line.
  EXPECT_NE(text.find("\nSUB\t"), std::string::npos) << text;
  EXPECT_EQ(ComboLevel(), "");
  EXPECT_EQ(ListLevel(), "");
  EXPECT_EQ(OptionStates(), "0110") << "the options are read again";
  EXPECT_EQ(Frame()->Find("FSB_export"), nullptr) << "the command and its box are released";
  EXPECT_TRUE(modal_.Boxes().empty());
}

TEST_F(AdminTest, AnImportReportsTheExistingNamesAndResetsTheFrameEvenWhenCancelled) {
  Define("A");
  Define("SUB", "A");
  Open();
  // A is already registered, so its line must be reported and skipped, while NEW must be imported
  // from the same file. One existing name does not stop the rest.
  const std::string file =
      MakeFile("in/list.txt",
               "A\t/tmp/a\tW:\\\\a\nNEW\t" + nuvtest::DLNameFoldersText(InHome("folders/NEW"), "W:\\\\new", "\t") + "\n");
  Pick("A");
  ASSERT_EQ(Press("PBImport"), 1);
  ASSERT_EQ(Frame()->FindAs<NUVDlgStdFile>("FSB_import")->UserChooseFile(file.c_str()), 1);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_EQ(BoxTexts(), Strings{"One or several dlname(s) allready exist.\nThese items are not imported.\nA"});
  EXPECT_EQ(Registry(), (Strings{"A", "NEW", "SUB"}));
  EXPECT_EQ(ListLevel(), "");
  // NEW appears at the root although the import was started at A, so the level shown does not
  // become its parent.
  EXPECT_EQ(Rows(), (Strings{"A", "NEW"}));
  // Cancelled from the list's context menu one level down: the frame is reset all the same.
  Pick("A");
  auto* menu = Table()->FindAs<NUVDlgContextualMenu>("CtxMenu");
  ASSERT_EQ(Table()->UserOpenContextMenu(), 1);
  ASSERT_EQ(menu->UserChooseItem("ImportCtxt"), 1);
  ASSERT_EQ(Frame()->FindAs<NUVDlgStdFile>("FSB_import")->UserPressCancel(), 1);
  nuvtest::ProcessDelayedDestructions();
  EXPECT_EQ(ComboLevel(), "");
  EXPECT_EQ(ListLevel(), "");
  EXPECT_EQ(Frame()->Find("FSB_import"), nullptr);
}

TEST_F(AdminTest, ACommandLeftWaitingAfterAnImportErrorGoesWithTheFrame) {
  Define("A");
  Open();
  ASSERT_EQ(Press("PBImport"), 1);
  // An empty file gives an error box and leaves the import command waiting for another name, which
  // is the state this case needs before the window goes.
  ASSERT_EQ(Frame()->FindAs<NUVDlgStdFile>("FSB_import")->UserChooseFile(MakeFile("in/empty.txt").c_str()), 1);
  ASSERT_EQ(BoxTexts(), Strings{"The file is empty.\nYou must enter a different name."});
  // The host window goes, and the dialog with it; the waiting command is released (LeakSanitizer
  // would report it otherwise).
  host_->RequestDelayedDestruction();
  // The pointer is cleared because the window it names is destroyed in the next step.
  host_ = nullptr;
  // The queue is run twice so that a destruction requested during the first pass is carried out as
  // well.
  nuvtest::ProcessDelayedDestructions();
  nuvtest::ProcessDelayedDestructions();
}

// ---- deletion -------------------------------------------------------------------------------------

TEST_F(AdminTest, DeleteRemovesTheSelectedDLNames) {
  Define("A");
  Define("B");
  Open();
  Click("A");
  ASSERT_EQ(Available(), "1 1 1 1 1");
  ASSERT_EQ(Press("PBDelete"), 1);
  // Both the registry and the list are checked, since the row must disappear without the dialog
  // being opened again.
  EXPECT_EQ(Registry(), Strings{"B"});
  EXPECT_EQ(Rows(), Strings{"B"});
}

TEST_F(AdminTest, AfterAContextDeletionThatStoppedTheFrameDeletesTheRowsStillSelected) {
  Define("A");
  Define("B");
  Open();
  // Both rows have to be selected, because the second run takes its work from the selection that
  // the stopped deletion leaves behind.
  ASSERT_EQ(Table()->UserSelectRows({RowOf("A"), RowOf("B")}, NUVFmuDLNameList::DLNameColumn), 1);
  NUVFaultFailNth(NUVFaultOp::Rename, 1, EIO);  // B, in the lower row, cannot be removed at first
  auto* menu = Table()->FindAs<NUVDlgContextualMenu>("CtxMenu");
  ASSERT_EQ(Table()->UserOpenContextMenu(), 1);
  ASSERT_EQ(menu->UserChooseItem("DeleteCtxt"), 1);
  // One box belongs to the first run, which stopped at B. Only the first rename fails, so the
  // second run succeeds and adds no box.
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(Registry(), Strings{}) << "the frame's second run removed both";
}

// ---- creation ------------------------------------------------------------------------------------

TEST_F(AdminTest, CreateAddsADLNameAtTheLevelShownAndMakesExportAvailable) {
  Define("A");
  Open();
  Pick("A");
  ASSERT_EQ(Press("PBCreate"), 1);
  ASSERT_EQ(Rows().size(), 1u);
  // The name is chosen by the program, so it is read from the table rather than written into the
  // test.
  const std::string created = Rows()[0];
  NUVOwnedString unixFolder, windowsFolder, parent;
  ASSERT_EQ(NUVGetDLNameMultiEx(created.c_str(), unixFolder.Out(), windowsFolder.Out(), parent.Out()), S_OK);
  // The parent read back from the registry must be the level that was shown, not the root.
  EXPECT_EQ(parent.Value().ConvertToChar(), "A");
  EXPECT_EQ(Button("PBExport")->GetSensitivity(), NUVDialog::Sensitive);
}

}  // namespace
