// NUVDlgChange.h
// What changed in a widget, as its observers are told: one property, rows inserted or removed (a
// range of a list's rows or a combo's lines), or one cell. A front end updates just that part of
// its mirror, so a list of many rows is never read again whole for a change of one of them.
#pragma once
#include "NUVToolkitExport.h"
#include <string>

// The properties a change names. Each widget kind reads them with its own getters.
enum class NUVDlgProperty {
  Title,          // GetTitle
  Icon,           // GetIconName
  Help,           // GetShortHelp, GetLongHelp
  Visibility,     // GetVisibility
  Sensitivity,    // GetSensitivity (also when a lock starts or stops holding the widget)
  Style,          // GetStyle
  Layout,         // grid placement, resizable rows and columns, attachments, rectangle, text size
  State,          // a check or radio button's state; a lock's setting
  Text,           // an editor's or a message box's text
  Selection,      // a list's selected rows and clicked column; a combo's selected line; a file
                  // dialog's chosen path
  Columns,        // a list's column titles, widths, visibility, editability
  DropDown,       // a combo opened or closed
  Buttons,        // a window's default button; a file dialog's OK title
  Filters,        // a file dialog's filters, active filter and pattern
  Directory,      // a file dialog's folder
  Content,        // what a class built on a toolkit kind shows of its own: read the widget again
};

// The property's name in lower case, as change transcripts write it ("title", "selection").
NUVTOOLKIT_EXPORT const char* NUVDlgPropertyName(NUVDlgProperty property);

struct NUVTOOLKIT_EXPORT NUVDlgChange {
  enum Kind {
    Property,       // property changed
    RowsInserted,   // rows first .. first + count - 1 are new; the rows from first on were below
    RowsRemoved,    // rows first .. first + count - 1 are gone; the later rows moved up
    CellChanged,    // the cell (row, column) changed; column -1: the row as a whole (editability)
  };

  Kind kind = Property;
  NUVDlgProperty property = NUVDlgProperty::Content;
  int first = 0;   // RowsInserted, RowsRemoved; the row of CellChanged
  int count = 0;   // RowsInserted, RowsRemoved
  int column = -1; // CellChanged

  static NUVDlgChange Of(NUVDlgProperty property) { return {Property, property, 0, 0, -1}; }
  static NUVDlgChange Inserted(int first, int count) { return {RowsInserted, NUVDlgProperty::Content, first, count, -1}; }
  static NUVDlgChange Removed(int first, int count) { return {RowsRemoved, NUVDlgProperty::Content, first, count, -1}; }
  static NUVDlgChange Cell(int row, int column) { return {CellChanged, NUVDlgProperty::Content, row, 0, column}; }

  // "title", "rows-inserted 3+2" (first row and count), "rows-removed 0+5", "cell 4,1".
  std::string Describe() const;
  bool operator==(const NUVDlgChange&) const = default;
};
