// NUVFmuDLNameSortedViewTest.cpp
// The records of a file list in the order the user last asked for: a column's key sorts ascending,
// the same key again reverses, emptying forgets the order, and the view goes with its holder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "NUVFmuDLNameSortedView.h"
#include "NUVTestSupport.h"

namespace {

using View = NUVFmuDLNameToolsFileView;

class SortedView : public NUVWorkspaceTest {
protected:
  // The view is made once the workspace (and its catalogs) is in place.
  void SetUp() override {
    NUVWorkspaceTest::SetUp();
    view_ = std::make_unique<NUVFmuDLNameSortedView>();
  }
  void TearDown() override {
    view_.reset();
    NUVWorkspaceTest::TearDown();
  }

  // Files b (3 KB), a (1 KB), c (2 KB) and the DLName D, added in that order.
  void AddSample() {
    for (const auto& [name, kind, kb] : {std::tuple{"b", View::FileKind, 3u}, std::tuple{"a", View::FileKind, 1u},
                                         std::tuple{"c", View::FileKind, 2u}, std::tuple{"D", View::DLNameKind, 0u}})
      ASSERT_EQ(View::AddRecord(view_->Records(), name, "", "", kind, "", kb, NUVTime(0)), S_OK);
  }
  // The names on the rows, top to bottom.
  std::string Rows() const {
    std::string rows;
    for (int row = 0; row < view_->GetRowCount(); ++row) rows += view_->RecordAt(row)->GetName().ConvertToChar();
    return rows;
  }

  std::unique_ptr<NUVFmuDLNameSortedView> view_;
};

TEST_F(SortedView, AColumnSortsAscendingAndTheSameColumnAgainReverses) {
  AddSample();
  EXPECT_EQ(view_->GetKey(), -1);
  EXPECT_EQ(Rows(), "");
  view_->SortBy(View::SortByName);
  EXPECT_EQ(Rows(), "Dabc");  // DLNames first
  EXPECT_EQ(view_->GetDirection(), 1);
  view_->SortBy(View::SortByName);
  EXPECT_EQ(Rows(), "cbaD");
  EXPECT_EQ(view_->GetDirection(), -1);
  view_->SortBy(View::SortBySize);
  EXPECT_EQ(Rows(), "Dacb");
  EXPECT_EQ(view_->GetKey(), View::SortBySize);
  EXPECT_EQ(view_->GetDirection(), 1);
}

TEST_F(SortedView, EmptyingForgetsTheOrderSoNoRowLeadsToAGoneRecord) {
  AddSample();
  view_->SortBy(View::SortByName);
  view_->RemoveAll();
  EXPECT_EQ(view_->GetKey(), -1);
  EXPECT_EQ(view_->GetDirection(), 0);
  EXPECT_EQ(view_->GetRowCount(), 0);
  EXPECT_EQ(view_->RecordAt(0), nullptr);
  EXPECT_EQ(view_->Records()->GetRecordCount(), 0);
  // The next sort by the same key is a new ascending sort, not a reversal.
  AddSample();
  view_->SortBy(View::SortByName);
  EXPECT_EQ(Rows(), "Dabc");
}

TEST_F(SortedView, ForgettingTheOrderKeepsTheRecords) {
  AddSample();
  view_->SortBy(View::SortByName);
  view_->ForgetSort();
  EXPECT_EQ(view_->GetRowCount(), 0);
  EXPECT_EQ(view_->Records()->GetRecordCount(), 4);
  view_->SortBy(View::SortByName);
  EXPECT_EQ(Rows(), "Dabc");
}

TEST_F(SortedView, ARowOutsideTheRowsHasNoRecord) {
  AddSample();
  view_->SortBy(View::SortByName);
  EXPECT_EQ(view_->RecordAt(-1), nullptr);
  EXPECT_EQ(view_->RecordAt(4), nullptr);
  EXPECT_NE(view_->RecordAt(3), nullptr);
}

TEST_F(SortedView, TheViewGoesWithItsHolder) {
  const int before = View::GetViewCount();
  {
    NUVFmuDLNameSortedView other;
    EXPECT_EQ(View::GetViewCount(), before + 1);
  }
  EXPECT_EQ(View::GetViewCount(), before);
}

}  // namespace
