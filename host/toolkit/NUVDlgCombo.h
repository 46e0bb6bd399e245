// NUVDlgCombo.h
// A drop-down list of lines, each a text and an icon, with one selected line (or none, -1). The user
// opens it (drop notification, sent before the list shows, so a handler may fill it) and picks a line
// (select notification).
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDialog.h"

class NUVTOOLKIT_EXPORT NUVDlgCombo : public NUVDialog {
  NUV_TOOLKIT_CLASS(NUVDlgCombo);

public:
  static constexpr int Append = 64;   // SetLine mode: a new line (row -1: at the end, else before row)
  static constexpr int Replace = 128; // SetLine mode: replaces line row

  NUVDlgCombo(NUVDialog* parent, const NUVString& key, NUVStyle style = 0) : NUVDialog(parent, key, style) {}
  ~NUVDlgCombo() override;

  // Appends (64, row -1 or row = line count), inserts (64, row inside) or replaces (128) a line.
  HRESULT SetLine(const NUVUnicodeString& text, int row = -1, int mode = Append);
  HRESULT SetLine(const NUVUnicodeString& text, const NUVString& icon, int row, int mode);
  // The text of line row (left unchanged when there is none); the icon of line row.
  HRESULT GetLine(NUVUnicodeString& text, int row) const;
  NUVUnicodeString GetLine(int row) const;
  NUVString GetLineIcon(int row) const;
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  // Removes line row, or every line for -1; the selection follows the lines.
  void ClearLine(int row = -1);
  // The selected line, -1 for none.
  int GetSelect() const { return selected_; }
  void SetSelect(int row, int notify = 0);

  NUVNotification* GetComboSelectNotification() { return &selectNotification_; }
  NUVNotification* GetComboDropNotification() { return &dropNotification_; }

  // User actions (1 done, 0 refused).
  int UserDrop();                  // opens the drop-down
  int UserSelectLine(int row);     // picks line row (the drop-down closes)
  int UserCloseDropDown();         // closes the drop-down without a pick: lines and selection stay
  int IsDropped() const { return dropped_; }

  void Accept(NUVDlgVisitor& visitor) override;

private:
  struct Line {
    NUVUnicodeString text;
    NUVString icon;
  };
  std::vector<Line> lines_;
  int selected_ = -1;
  int dropped_ = 0;
  NUVNotification selectNotification_{0};
  NUVNotification dropNotification_{0};
};
