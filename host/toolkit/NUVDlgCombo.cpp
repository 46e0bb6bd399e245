// NUVDlgCombo.cpp
#include "NUVDlgCombo.h"

#include "NUVApplication.h"
#include "NUVDlgVisitor.h"

// Keeps a combo's lines, its selected row and whether it is open. Methods that insert or remove
// lines also move selected_, so that it stays on the same line or becomes -1. Observers are told
// after the fields are updated, rows before selection, and notifications go out last.
NUV_TOOLKIT_CLASS_IMPL(NUVDlgCombo, NUVDialog)

NUVDlgCombo::~NUVDlgCombo() = default;

void NUVDlgCombo::Accept(NUVDlgVisitor& visitor) { visitor.VisitCombo(*this); }

// Passes an empty icon, so replacing a line through this overload also drops the icon it had.
HRESULT NUVDlgCombo::SetLine(const NUVUnicodeString& text, int row, int mode) {
  return SetLine(text, NUVString(), row, mode);
}

HRESULT NUVDlgCombo::SetLine(const NUVUnicodeString& text, const NUVString& icon, int row, int mode) {
  int count = GetLineCount();
  if (mode == Replace) {
    if (row < 0 || row >= count) return E_INVALIDARG;
    lines_[static_cast<std::size_t>(row)] = Line{text, icon};
    Changed(NUVDlgChange::Cell(row, 0));
  } else if (mode == Append) {
    // A row outside the list, such as -1, adds the line at the end; count was read before the
    // insertion and is therefore the new line's index.
    if (row < 0 || row >= count) {
      lines_.push_back(Line{text, icon});
      Changed(NUVDlgChange::Inserted(count, 1));
    } else {
      lines_.insert(lines_.begin() + row, Line{text, icon});
      // With row 2 selected, an insertion at 1 or 2 pushes the selected line to 3, while one at 3
      // leaves it alone.
      bool moved = selected_ >= row;
      if (moved) ++selected_;
      Changed(NUVDlgChange::Inserted(row, 1));
      if (moved) Changed(NUVDlgProperty::Selection);
    }
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

HRESULT NUVDlgCombo::GetLine(NUVUnicodeString& text, int row) const {
  if (row < 0 || row >= GetLineCount()) return E_INVALIDARG;
  text = lines_[static_cast<std::size_t>(row)].text;
  return S_OK;
}

NUVUnicodeString NUVDlgCombo::GetLine(int row) const {
  NUVUnicodeString text;
  // The result can be ignored: a bad row leaves text as constructed.
  GetLine(text, row);
  return text;
}

NUVString NUVDlgCombo::GetLineIcon(int row) const {
  if (row < 0 || row >= GetLineCount()) return NUVString();
  return lines_[static_cast<std::size_t>(row)].icon;
}

void NUVDlgCombo::ClearLine(int row) {
  // Remembered so that a Selection change is told only when selected_ really moved. With 3
  // selected, removing row 1 gives 2, removing row 3 gives -1, and removing row 5 changes nothing.
  const int before = selected_;
  if (row < 0) {
    const int count = GetLineCount();
    lines_.clear();
    selected_ = -1;
    if (count > 0) Changed(NUVDlgChange::Removed(0, count));
  } else if (row < GetLineCount()) {
    lines_.erase(lines_.begin() + row);
    if (selected_ == row) selected_ = -1;
    else if (selected_ > row) --selected_;
    Changed(NUVDlgChange::Removed(row, 1));
  }
  if (selected_ != before) Changed(NUVDlgProperty::Selection);
}

void NUVDlgCombo::SetSelect(int row, int notify) {
  // A row outside the list clears the selection.
  selected_ = (row >= 0 && row < GetLineCount()) ? row : -1;
  Changed(NUVDlgProperty::Selection);
  if (notify) Notify(&selectNotification_);
}

int NUVDlgCombo::UserDrop() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  dropped_ = 1;
  Changed(NUVDlgProperty::DropDown);
  Notify(&dropNotification_);
  return 1;
}

int NUVDlgCombo::UserSelectLine(int row) {
  if (!IsAvailableToUser() || row < 0 || row >= GetLineCount()) return 0;
  NUVEventScope event;
  // Both fields are set before the first observer is told, so none sees the new selection with the
  // list still open. DropDown is told only if it was open.
  const bool wasDropped = dropped_ != 0;
  dropped_ = 0;
  selected_ = row;
  if (wasDropped) Changed(NUVDlgProperty::DropDown);
  Changed(NUVDlgProperty::Selection);
  Notify(&selectNotification_);
  return 1;
}

int NUVDlgCombo::UserCloseDropDown() {
  // Availability is not tested, so an open list can still be closed after the combo was hidden or
  // made insensitive.
  if (!dropped_) return 0;
  dropped_ = 0;
  Changed(NUVDlgProperty::DropDown);
  return 1;
}
