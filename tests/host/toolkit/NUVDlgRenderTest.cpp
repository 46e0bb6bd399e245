// NUVDlgRenderTest.cpp
// The text rendering of a window with every kind of widget, and the list of shown windows.
#include <gtest/gtest.h>

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"
#include "NUVToolkitTestSupport.h"

namespace {

// Builds small widget trees and compares their rendering as whole strings, so a change of order,
// indent or wording fails a test. The parent given to a constructor places a widget in the tree,
// and creation order sets the order in which children are rendered and searched. The other tests
// cover list rows supplied by a callback, the list of shown windows, and lookup by key path.
class Render : public NUVWorkspaceTest {};

TEST_F(Render, AWindowShowsItsWidgetTreeWithKeysTitlesStatesLinesAndCells) {
  auto* window = new NUVDlgDialog(nullptr, "FileDlg", 0x2000200);
  window->SetTitle("File Selection");
  // The last two arguments come out swapped: 500, 1130 is rendered as 1130x500.
  window->SetRectDimensions(250, 250, 500, 1130);
  window->SetDefaultButton(0);
  window->SetVisibility(NUVDialog::Shown);
  auto* frame = new NUVDlgFrame(window, "Frame", 0xC0001);
  auto* label = new NUVDlgLabel(frame, "LookInLabel");
  label->SetTitle("Look in:    ");
  auto* combo = new NUVDlgCombo(frame, "DLNameCombo", 0x40000);
  combo->SetLine("Root DLNames", "I_blank", -1, 64);
  combo->SetLine("     PROJ", "I_FolderOpen", -1, 64);
  combo->SetSelect(1);
  auto* up = new NUVDlgPushButton(frame, "UpButton");
  up->SetIconName("I_FolderUp");
  up->SetSensitivity(NUVDialog::Insensitive);
  auto* list = new NUVDlgRadioButton(frame, "ListButton");
  auto* details = new NUVDlgRadioButton(frame, "DetailsButton");
  details->SetState(NUVDlgRadioButton::On);
  (void)list;
  auto* files = new NUVDlgMultiList(frame, "FileMultiList1", 0x140000);
  files->SetColumnTitles({"Name", "Size"});
  files->SetColumnTextWidth(0, 20);
  files->SetColumnTextWidth(1, 8);
  // A hidden column is still rendered with its cells; only the word "hidden" on its column line
  // tells.
  files->SetColumnVisibility(1, NUVDialog::Hidden);
  files->SetColumnEditable(0);
  files->SetColumnItem(0, "SUB", "I_Folder", -1, 64);
  files->SetColumnItem(1, "", -1, 64);
  // The quotes inside the text are escaped in the rendering, so a cell's end stays clear.
  files->SetColumnItem(0, "a \"b\".txt", -1, 64);
  files->SetColumnItem(1, "1 Kb", -1, 64);
  // Column 0 is editable as a whole; this takes row 0 out of it again, which the rendering notes
  // on the row.
  files->SetRowEditable(0, 0);
  // Row first, then column, where SetColumnItem takes the column first. The click gives both the
  // "*" on row 1 and selected-column=0, so the rows must exist by now.
  files->UserClickCell(1, 0);
  auto* menu = new NUVDlgContextualMenu(frame, "CtxMenu", 0x20000);
  new NUVDlgPushItem(menu, "DeleteCtxt");
  auto* editor = new NUVDlgEditor(frame, "FileNameEditor");
  editor->SetText("a.txt\nb");
  auto* check = new NUVDlgCheckButton(frame, "OpenAsReadOnlyCheckButton");
  check->SetState(NUVDlgCheckButton::On);
  auto* lock = new NUVDlgLock(frame, "AddLock", NUVSettingInfo("Docs", "Env", 'R'));
  auto* add = new NUVDlgPushButton(frame, "Add");
  // Tying the button to the locked setting makes it insensitive; no SetSensitivity call is made on
  // "Add".
  lock->AddAssociatedDialog(add);
  // The box and the file dialog are children of the window but windows themselves: they start
  // hidden and are rendered after the frame.
  auto* box = new NUVDlgNotify(window, "error", 0x10000200);
  box->SetText("Folder not found.");
  auto* chooser = new NUVDlgFile(window, "FolderChooser", 0x10000200);
  chooser->SetDirectory("/tmp");
  // Parallel arrays, label i going with pattern i; the last argument of SetFilterStrings counts
  // the pairs. The first filter is active without being chosen.
  NUVUnicodeString labels[] = {"Text"}, patterns[] = {"*.txt"};
  chooser->SetFilterStrings(labels, patterns, 1);
  chooser->SetOKTitle("Import");

  EXPECT_EQ(window->Render(),
            "NUVDlgDialog \"FileDlg\" title=\"File Selection\" shown rect=250,250,1130x500 default-button=0\n"
            "  NUVDlgFrame \"Frame\"\n"
            "    NUVDlgLabel \"LookInLabel\" title=\"Look in:    \"\n"
            "    NUVDlgCombo \"DLNameCombo\" selected=1\n"
            "      |   0 \"Root DLNames\" icon=I_blank\n"
            "      | * 1 \"     PROJ\" icon=I_FolderOpen\n"
            "    NUVDlgPushButton \"UpButton\" icon=I_FolderUp insensitive\n"
            "    NUVDlgRadioButton \"ListButton\" unchecked\n"
            "    NUVDlgRadioButton \"DetailsButton\" checked\n"
            "    NUVDlgMultiList \"FileMultiList1\" rows=2 selected-column=0\n"
            "      | column 0 \"Name\" width=20 editable\n"
            "      | column 1 \"Size\" width=8 hidden\n"
            "      |   row 0: \"SUB\" icon=I_Folder | \"\"  (not editable)\n"
            "      | * row 1: \"a \\\"b\\\".txt\" | \"1 Kb\"\n"
            "    NUVDlgContextualMenu \"CtxMenu\" hidden\n"
            "      NUVDlgPushItem \"DeleteCtxt\"\n"
            "    NUVDlgEditor \"FileNameEditor\" text=\"a.txt\\nb\"\n"
            "    NUVDlgCheckButton \"OpenAsReadOnlyCheckButton\" checked\n"
            "    NUVDlgLock \"AddLock\" locked setting=Docs/Env holds=Add\n"
            "    NUVDlgPushButton \"Add\" insensitive\n"
            "  NUVDlgNotify \"error\" hidden style=0x10000200 text=\"Folder not found.\"\n"
            "  NUVDlgFile \"FolderChooser\" hidden mode=folder directory=\"/tmp\" ok-title=\"Import\"\n"
            "    | * filter 0 \"Text\" \"*.txt\"\n");
}

// A list whose rows come from a source shows them as written rows show, with their selection, and
// keeps none of them written: a second rendering asks the source again, and a row read before (so
// written) shows what it holds.
TEST_F(Render, RowsFromASourceShowAsWrittenRowsAndStayUnwritten) {
  auto* window = new NUVDlgDialog(nullptr, "Win", 0);
  auto* files = new NUVDlgMultiList(window, "Files", NUVDlgMultiList::MultipleSelection);
  files->SetColumnTitles({"Name", "Size"});
  // Notes the row for column 0 only, so a row asked for both of its cells counts once.
  std::vector<int> asked;
  files->SetRows(3, 2, [&asked](int origin, int column, NUVUnicodeString& text, NUVString& icon) {
    if (column == 0) asked.push_back(origin);
    text = NUVUnicodeString::FromUtf8(column == 0 ? "f" + std::to_string(origin) + "\t.txt" : std::to_string(origin) + " Kb");
    if (column == 0) icon = "I_File";
  });
  // Writing one cell turns the whole row into a written one: "f1" and its icon were taken from the
  // source, and later renderings do not ask for row 1.
  files->SetColumnItem(1, "edited", 1, NUVDlgMultiList::Replace);  // row 1 written, then changed
  // Neither the editable flag nor the selection writes a row: row 2 carries both and is still
  // asked for at each rendering.
  files->SetRowEditable(2, 0);
  files->SetSelect(2);
  // Drops what the setup asked for, so the counts below belong to the renderings alone.
  asked.clear();
  const std::string expected =
      "NUVDlgDialog \"Win\" hidden\n"
      "  NUVDlgMultiList \"Files\" rows=3\n"
      "    | column 0 \"Name\" width=0\n"
      "    | column 1 \"Size\" width=0\n"
      "    |   row 0: \"f0\\t.txt\" icon=I_File | \"0 Kb\"\n"
      "    |   row 1: \"f1\\t.txt\" icon=I_File | \"edited\"\n"
      "    | * row 2: \"f2\\t.txt\" icon=I_File | \"2 Kb\"  (not editable)\n";
  EXPECT_EQ(window->Render(), expected);
  EXPECT_EQ(asked, (std::vector<int>{0, 2})) << "the written row is not asked again";
  EXPECT_EQ(window->Render(), expected);
  EXPECT_EQ(asked, (std::vector<int>{0, 2, 0, 2})) << "rendering wrote no row";
  // Reading column 1 also asks the source for column 0, as the extra 0 in the list shows: a row is
  // fetched whole.
  EXPECT_EQ(files->GetColumnItem(1, 0).ConvertToChar(), "0 Kb");
  EXPECT_EQ(asked, (std::vector<int>{0, 2, 0, 2, 0}));
}

TEST_F(Render, TheShownWindowsAreListedInCreationOrder) {
  auto* first = new NUVDlgDialog(nullptr, "First");
  auto* hidden = new NUVDlgDialog(nullptr, "Hidden");
  // The box is a child of First and also a window in its own right, so it appears in the window
  // lists and, when all shown windows are rendered, twice: as a line below First and as its own
  // entry.
  auto* box = new NUVDlgNotify(first, "error", 0x10000200);
  first->SetVisibility(NUVDialog::Shown);
  box->SetVisibility(NUVDialog::Shown);
  EXPECT_EQ(NUVDlgDialog::GetWindows(), (std::vector<NUVDlgDialog*>{first, hidden, box}));
  EXPECT_EQ(NUVDlgDialog::GetShownWindows(), (std::vector<NUVDlgDialog*>{first, box}));
  EXPECT_EQ(NUVDlgDialog::RenderShownWindows(),
            "NUVDlgDialog \"First\" shown\n"
            "  NUVDlgNotify \"error\" shown style=0x10000200 text=\"\"\n"
            "NUVDlgNotify \"error\" shown style=0x10000200 text=\"\"\n");
  // With a child in the box the two renderings differ: First still shows one line for it, the box
  // itself shows the label.
  new NUVDlgLabel(box, "Icon");
  EXPECT_EQ(first->Render(),
            "NUVDlgDialog \"First\" shown\n"
            "  NUVDlgNotify \"error\" shown style=0x10000200 text=\"\"\n")
      << "a window below shows as one line";
  EXPECT_EQ(box->Render(), "NUVDlgNotify \"error\" shown style=0x10000200 text=\"\"\n  NUVDlgLabel \"Icon\"\n");
  EXPECT_EQ(first->Find("error"), box);
  // GetWindow on a window stops at itself and does not go on to its parent.
  EXPECT_EQ(box->GetWindow(), box);
}

TEST_F(Render, WidgetsAreFoundByTheirKeyPath) {
  auto* window = new NUVDlgDialog(nullptr, "Win");
  auto* frame = new NUVDlgFrame(window, "Frame");
  auto* inner = new NUVDlgFrame(frame, "Inner");
  auto* look = new NUVDlgLabel(inner, "LookIn");
  // The same key a second time, nearer the root but created after the frame, so a search by depth
  // would give a different answer from the one expected.
  auto* other = new NUVDlgLabel(window, "LookIn");
  EXPECT_EQ(window->Find("LookIn"), look) << "depth first, in creation order";
  // Steps of a path may be skipped: "Inner" is left out here. Their order may not, so
  // "Inner/Frame" below finds nothing.
  EXPECT_EQ(window->Find("Frame/LookIn"), look);
  EXPECT_EQ(window->Find("Frame/Inner/LookIn"), look);
  EXPECT_EQ(window->Find("Inner/Frame"), nullptr);
  EXPECT_EQ(window->Find("Nothing"), nullptr);
  EXPECT_EQ(window->FindAs<NUVDlgLabel>("LookIn"), look);
  // The key matches a label, so asking for a frame gives null.
  EXPECT_EQ(window->FindAs<NUVDlgFrame>("LookIn"), nullptr);
  EXPECT_EQ(look->GetKeyPath(), "Frame/Inner/LookIn");
  // The path leaves out the window's own key. It need not be unique as a search: "LookIn" is the
  // path of this label, yet Find gives the other one.
  EXPECT_EQ(other->GetKeyPath(), "LookIn");
}

}  // namespace
