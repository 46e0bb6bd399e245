// NUVDlgCombo.cpp
#include "NUVDlgCombo.h"

#include "NUVApplication.h"
#include "NUVDlgRenderText.h"

NUV_TOOLKIT_CLASS_IMPL(NUVDlgCombo, NUVDialog)

NUVDlgCombo::~NUVDlgCombo() = default;

HRESULT NUVDlgCombo::SetLine(const NUVUnicodeString& text, int row, int mode) {
  return SetLine(text, NUVString(), row, mode);
}

HRESULT NUVDlgCombo::SetLine(const NUVUnicodeString& text, const NUVString& icon, int row, int mode) {
  int count = GetLineCount();
  if (mode == Replace) {
    if (row < 0 || row >= count) return E_INVALIDARG;
    lines_[static_cast<std::size_t>(row)] = Line{text, icon};
  } else if (mode == Append) {
    if (row < 0 || row >= count) {
      lines_.push_back(Line{text, icon});
    } else {
      lines_.insert(lines_.begin() + row, Line{text, icon});
      if (selected_ >= row) ++selected_;
    }
  } else {
    return E_INVALIDARG;
  }
  Changed();
  return S_OK;
}

HRESULT NUVDlgCombo::GetLine(NUVUnicodeString& text, int row) const {
  if (row < 0 || row >= GetLineCount()) return E_INVALIDARG;
  text = lines_[static_cast<std::size_t>(row)].text;
  return S_OK;
}

NUVUnicodeString NUVDlgCombo::GetLine(int row) const {
  NUVUnicodeString text;
  GetLine(text, row);
  return text;
}

NUVString NUVDlgCombo::GetLineIcon(int row) const {
  if (row < 0 || row >= GetLineCount()) return NUVString();
  return lines_[static_cast<std::size_t>(row)].icon;
}

void NUVDlgCombo::ClearLine(int row) {
  if (row < 0) {
    lines_.clear();
    selected_ = -1;
  } else if (row < GetLineCount()) {
    lines_.erase(lines_.begin() + row);
    if (selected_ == row) selected_ = -1;
    else if (selected_ > row) --selected_;
  }
  Changed();
}

void NUVDlgCombo::SetSelect(int row, int notify) {
  selected_ = (row >= 0 && row < GetLineCount()) ? row : -1;
  Changed();
  if (notify) Notify(&selectNotification_);
}

int NUVDlgCombo::UserDrop() {
  if (!IsAvailableToUser()) return 0;
  NUVEventScope event;
  dropped_ = 1;
  Changed();
  Notify(&dropNotification_);
  return 1;
}

int NUVDlgCombo::UserSelectLine(int row) {
  if (!IsAvailableToUser() || row < 0 || row >= GetLineCount()) return 0;
  NUVEventScope event;
  dropped_ = 0;
  selected_ = row;
  Changed();
  Notify(&selectNotification_);
  return 1;
}

int NUVDlgCombo::UserCloseDropDown() {
  if (!dropped_) return 0;
  dropped_ = 0;
  Changed();
  return 1;
}

void NUVDlgCombo::DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const {
  NUVDialog::DescribeState(attributes, details);
  attributes.push_back("selected=" + std::to_string(selected_));
  if (dropped_) attributes.push_back("dropped");
  for (int i = 0; i < GetLineCount(); ++i) {
    const Line& line = lines_[static_cast<std::size_t>(i)];
    std::string d = (i == selected_ ? "* " : "  ") + std::to_string(i) + " " + NUVDlgQuote(line.text);
    if (!line.icon.IsEmpty()) d += " icon=" + line.icon.Str();
    details.push_back(d);
  }
}
