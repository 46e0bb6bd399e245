// NUVDlgRenderText.cpp
#include "NUVDlgRenderText.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgRadioButton.h"
#include "NUVDlgVisitor.h"
#include "NUVPrintable.h"

// Turns a widget tree into text. RenderInto has a widget accept a fresh StateWriter, which
// collects the attributes of the widget's own line and the detail lines below it, then lets
// DescribeState add to both, writes them out and goes down to the children with the same output
// string. The rows of a multi-list are not collected: the writer notes the list and the place, and
// WriteRows appends the rows there. Titles, keys and cell texts go through the quoting functions,
// while icon and setting names are written bare.
std::string NUVDlgQuote(const std::string& utf8) { return NUVQuotedText(utf8); }

std::string NUVDlgQuote(const NUVUnicodeString& text) { return NUVDlgQuote(text.ConvertToChar()); }

namespace {

// Writes one widget's state: the attributes of its line and its detail lines, each kind adding its
// own to those of the kind it derives from.
class StateWriter : public NUVDlgVisitor {
public:
  std::vector<std::string> attributes;
  std::vector<std::string> details;
  const NUVDlgMultiList* rowsOf = nullptr;  // a list whose rows are detail lines from rowsAt on
  std::size_t rowsAt = 0;

  // The other Visit methods here come through this one first, directly or by VisitWindow, so
  // title, icon and visibility stand before what a kind adds.
  void VisitWidget(NUVDialog& w) override {
    NUVUnicodeString title = w.GetTitle();
    if (!title.IsEmpty()) attributes.push_back("title=" + NUVDlgQuote(title));
    if (!w.GetIconName().IsEmpty()) attributes.push_back("icon=" + w.GetIconName().Str());
    // A window says its visibility either way; another widget only says when it is not shown,
    // which keeps the usual line short.
    if (w.IsWindow())
      attributes.push_back(w.GetVisibility() == NUVDialog::Shown ? "shown" : "hidden");
    else if (w.GetVisibility() != NUVDialog::Shown)
      attributes.push_back("hidden");
    if (w.GetSensitivity() != NUVDialog::Sensitive) attributes.push_back("insensitive");
  }

  void VisitWindow(NUVDlgDialog& w) override {
    VisitWidget(w);
    NUVRect r;
    w.GetRectDimensions(r);
    // A rectangle of four zeros is left out. x 10, y 20, dx 300, dy 200 gives rect=10,20,300x200.
    if (r.x || r.y || r.dx || r.dy)
      attributes.push_back("rect=" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.dx) +
                           "x" + std::to_string(r.dy));
    // A negative number means no default button; button 0 is written.
    if (w.GetDefaultButton() >= 0) attributes.push_back("default-button=" + std::to_string(w.GetDefaultButton()));
  }

  void VisitNotify(NUVDlgNotify& box) override {
    VisitWindow(box);
    // Room enough for the longest value: 8 characters of prefix, 16 hex digits and the closing
    // null make 25.
    char style[32];
    std::snprintf(style, sizeof style, "style=0x%llx", static_cast<unsigned long long>(box.GetStyle()));
    attributes.push_back(style);
    attributes.push_back("text=" + NUVDlgQuote(box.GetText()));
  }

  void VisitFile(NUVDlgFile& f) override {
    VisitWindow(f);
    // The mode is used as the index without a check, so it must be 0 to 3 and the names must keep
    // the order of the mode values.
    static const char* const modes[] = {"", "open", "save", "folder"};
    attributes.push_back(std::string("mode=") + modes[f.GetMode()]);
    attributes.push_back("directory=" + NUVDlgQuote(f.GetDirectory()));
    if (!f.GetSelection().IsEmpty()) attributes.push_back("selection=" + NUVDlgQuote(f.GetSelection()));
    if (!f.GetOKTitle().IsEmpty()) attributes.push_back("ok-title=" + NUVDlgQuote(f.GetOKTitle()));
    if (!f.GetFilterPattern().IsEmpty()) attributes.push_back("pattern=" + NUVDlgQuote(f.GetFilterPattern()));
    for (int i = 0; i < f.GetFilterCount(); ++i)
      details.push_back(std::string(i == f.GetActiveFilterIndex() ? "* " : "  ") + "filter " + std::to_string(i) +
                        " " + NUVDlgQuote(f.GetFilterLabel(i)) + " " + NUVDlgQuote(f.GetFilterPatternAt(i)));
  }

  void VisitCheckButton(NUVDlgCheckButton& b) override {
    VisitWidget(b);
    attributes.push_back(b.GetState() == NUVDlgCheckButton::On ? "checked" : "unchecked");
  }

  void VisitRadioButton(NUVDlgRadioButton& b) override {
    VisitWidget(b);
    attributes.push_back(b.GetState() == NUVDlgRadioButton::On ? "checked" : "unchecked");
  }

  void VisitEditor(NUVDlgEditor& e) override {
    VisitWidget(e);
    attributes.push_back("text=" + NUVDlgQuote(e.GetText()));
  }

  void VisitCombo(NUVDlgCombo& c) override {
    VisitWidget(c);
    attributes.push_back("selected=" + std::to_string(c.GetSelect()));
    if (c.IsDropped()) attributes.push_back("dropped");
    for (int i = 0; i < c.GetLineCount(); ++i) {
      // Two spaces stand in for the star, so the numbers line up; a selection that matches no
      // index leaves the lines unstarred.
      std::string d = (i == c.GetSelect() ? "* " : "  ") + std::to_string(i) + " " + NUVDlgQuote(c.GetLine(i));
      if (!c.GetLineIcon(i).IsEmpty()) d += " icon=" + c.GetLineIcon(i).Str();
      details.push_back(d);
    }
  }

  void VisitMultiList(NUVDlgMultiList& l) override {
    VisitWidget(l);
    attributes.push_back("rows=" + std::to_string(l.GetLineCount()));
    if (l.GetSelectedColumn() >= 0) attributes.push_back("selected-column=" + std::to_string(l.GetSelectedColumn()));
    int modifiedRow = -1, modifiedColumn = -1;
    if (l.GetModifiedCell(modifiedRow, modifiedColumn))
      attributes.push_back("modified=" + std::to_string(modifiedRow) + "," + std::to_string(modifiedColumn));
    for (int c = 0; c < l.GetColumnCount(); ++c) {
      std::string d = "column " + std::to_string(c) + " " + NUVDlgQuote(l.GetColumnTitle(c)) +
                      " width=" + std::to_string(l.GetColumnTextWidth(c));
      if (l.GetColumnVisibility(c) != NUVDialog::Shown) d += " hidden";
      if (l.IsColumnEditable(c)) d += " editable";
      details.push_back(d);
    }
    // The rows follow, written straight into the text (WriteRows): a table of many rows costs no
    // line kept apart for each.
    rowsOf = &l;
    // The place is just after the column lines. Lines that DescribeState appends later therefore
    // come after the rows.
    rowsAt = details.size();
  }

  void VisitLock(NUVDlgLock& lock) override {
    VisitWidget(lock);
    attributes.push_back(lock.IsLocked() ? "locked" : "unlocked");
    const NUVSettingInfo& info = lock.GetSettingInfo();
    if (!info.GetSettingName().IsEmpty())
      attributes.push_back("setting=" + info.GetRepositoryName().Str() + "/" + info.GetSettingName().Str());
    std::string under;
    // Joins the keys with commas in the order of the list, as in holds=A,B.
    for (NUVDialog* w : lock.GetAssociatedDialogs()) under += (under.empty() ? "" : ",") + w->GetKey().Str();
    if (!under.empty()) attributes.push_back("holds=" + under);
  }
};

// A list's rows as detail lines, each begun by lead: "* row 3: "a.txt" icon=I_File | "1 Kb"", the
// selected ones starred, with "  (not editable)" after a row that is not. Rows written from a source
// are read without being kept (NUVDlgMultiList::ReadRow).
void WriteRows(std::string& out, const std::string& lead, const NUVDlgMultiList& l) {
  const int columns = l.GetColumnCount();
  // Both vectors are reused from row to row; after ReadRow each must hold at least columns
  // entries, since the cells below are indexed without a check.
  std::vector<NUVUnicodeString> texts;
  std::vector<NUVString> icons;
  char number[16];
  for (int i = 0; i < l.GetLineCount(); ++i) {
    l.ReadRow(i, columns, texts, icons);
    out += lead;
    out += l.IsSelect(i) ? "* row " : "  row ";
    // A 32-bit int takes at most 11 characters, so the buffer cannot run out. to_chars writes no
    // closing null, hence the append by range up to the returned end.
    out.append(number, std::to_chars(number, number + sizeof number, i).ptr);
    out += ':';
    for (int c = 0; c < columns; ++c) {
      const auto k = static_cast<std::size_t>(c);
      out += ' ';
      NUVAppendQuotedText(out, texts[k].ConvertToChar());
      if (!icons[k].IsEmpty()) {
        out += " icon=";
        out += icons[k].Str();
      }
      // The bar goes between cells only: two columns give "a" | "b" with none after the last.
      if (c + 1 < columns) out += " |";
    }
    if (!l.IsRowEditable(i)) out += "  (not editable)";
    out += '\n';
  }
}

// Writes one widget at two spaces a level: at depth 1 its line starts after 2 spaces and its
// details after 4 spaces and a bar. depth must be 0 or more, because it becomes an unsigned
// length.
void RenderInto(std::string& out, const NUVDialog& widget, int depth, bool withChildren) {
  std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  StateWriter writer;
  // The writer only reads; visitors see widgets as their front ends do, able to act on them.
  const_cast<NUVDialog&>(widget).Accept(writer);
  // Called after the visit, so what a class adds of its own follows what its kind wrote.
  widget.DescribeState(writer.attributes, writer.details);
  out += indent + widget.IsA() + " " + NUVDlgQuote(widget.GetKey().Str());
  for (const std::string& a : writer.attributes) out += " " + a;
  out += "\n";
  const std::string lead = indent + "  | ";
  // Runs one step past the last detail, because rows may belong there: with two column lines and
  // nothing after them, rowsAt and the size are both 2, and the rows are written at i = 2 before
  // the break.
  for (std::size_t i = 0; i <= writer.details.size(); ++i) {
    if (writer.rowsOf && i == writer.rowsAt) WriteRows(out, lead, *writer.rowsOf);
    if (i == writer.details.size()) break;
    out += lead;
    out += writer.details[i];
    out += '\n';
  }
  if (!withChildren) return;
  // A child window gets withChildren false, which ends the descent there; the widget the caller
  // asked for gets true, even when it is a window.
  for (const NUVDialog* child : widget.GetChildren()) RenderInto(out, *child, depth + 1, !child->IsWindow());
}

}  // namespace

std::string NUVDlgRenderText(const NUVDialog& widget, int depth) {
  std::string out;
  RenderInto(out, widget, depth, true);
  return out;
}
