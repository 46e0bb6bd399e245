// NUVDlgMultiListRefillTest.cpp
// A multi-list emptied and filled again shows only the new rows: cells a new row did not fill are
// empty and without icon, rows start unselected and editable, and the rendering of the window
// holds none of the texts removed, however many rows and columns the earlier fill had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NUVDlgDialog.h"
#include "NUVDlgMultiList.h"
#include "NUVToolkitTestSupport.h"

namespace {

class MultiListRefill : public NUVWorkspaceTest {
protected:
  NUVDlgDialog* window = new NUVDlgDialog(nullptr, "Win");

  // Rows as "cell[icon]|cell|..." with "*" before a selected row and "!" after a row not editable.
  static std::vector<std::string> Rows(const NUVDlgMultiList* list) {
    std::vector<std::string> rows;
    for (int r = 0; r < list->GetLineCount(); ++r) {
      std::string row = list->IsSelect(r) ? "*" : "";
      for (int c = 0; c < list->GetColumnCount(); ++c) {
        row += (c ? "|" : "") + list->GetColumnItem(c, r).ConvertToChar();
        if (!list->GetColumnIconName(c, r).IsEmpty()) row += "[" + list->GetColumnIconName(c, r).Str() + "]";
      }
      if (!list->IsRowEditable(r)) row += "!";
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(MultiListRefill, NothingOfTheRemovedRowsShowsThrough) {
  auto* list = new NUVDlgMultiList(window, "List", NUVDlgMultiList::MultipleSelection);
  list->SetColumnTitles({"A", "B", "C"});
  list->SetColumnEditable(1);
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    list->SetColumnItem(0, ("old cell zero of a long text " + n).c_str(), "I_Old", -1, NUVDlgMultiList::Append);
    list->SetColumnItem(1, ("old cell one " + n).c_str(), -1, NUVDlgMultiList::Append);
    list->SetColumnItem(2, ("old cell two " + n).c_str(), "I_Two", -1, NUVDlgMultiList::Append);
  }
  const int selected[] = {1, 3};
  list->SetSelect(selected, 2);
  list->SetRowEditable(2, 0);

  struct Fill {
    const char* name;
    int rows;
    std::vector<int> columns;   // the columns each new row fills, in order
    std::vector<std::string> shown;
  };
  const Fill fills[] = {
      {"fewer rows, only the middle column", 2, {1}, {"|new 0 1|", "|new 1 1|"}},
      {"more rows than ever, the first and last columns", 5, {0, 2},
       {"new 0 0[I_New]||new 0 2", "new 1 0[I_New]||new 1 2", "new 2 0[I_New]||new 2 2",
        "new 3 0[I_New]||new 3 2", "new 4 0[I_New]||new 4 2"}},
      {"the first column alone", 3, {0}, {"new 0 0[I_New]||", "new 1 0[I_New]||", "new 2 0[I_New]||"}},
      {"no row", 0, {}, {}},
  };
  for (const Fill& f : fills) {
    list->ClearLine(-1);
    EXPECT_EQ(list->GetLineCount(), 0) << f.name;
    for (int r = 0; r < f.rows; ++r)
      for (int c : f.columns) {
        const std::string text = "new " + std::to_string(r) + " " + std::to_string(c);
        ASSERT_EQ(list->SetColumnItem(c, text.c_str(), c == 0 ? NUVString("I_New") : NUVString(), r,
                                      NUVDlgMultiList::Append),
                  S_OK)
            << f.name;
      }
    EXPECT_EQ(Rows(list), f.shown) << f.name;
    EXPECT_EQ(list->GetSelectCount(), 0) << f.name;
    const std::string rendered = window->Render();
    EXPECT_EQ(rendered.find("old cell"), std::string::npos) << f.name << "\n" << rendered;
    EXPECT_EQ(rendered.find("I_Old"), std::string::npos) << f.name;
    EXPECT_EQ(rendered.find("I_Two"), std::string::npos) << f.name;
  }
  // A refilled row is editable again and takes the user's edit.
  window->SetVisibility(NUVDialog::Shown);
  list->SetColumnItem(0, "x", -1, NUVDlgMultiList::Append);
  list->SetColumnItem(0, "y", -1, NUVDlgMultiList::Append);
  list->SetColumnItem(0, "z", -1, NUVDlgMultiList::Append);
  EXPECT_EQ(list->UserEditCell(2, 1, "edited"), 1);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"x||", "y||", "*z|edited|"}));
}

}  // namespace
