// NUVDlgChange.cpp
#include "NUVDlgChange.h"

// Turns changes into short lower-case text: this function names a property, and Describe builds on
// it for property changes and formats rows and cells itself. Neither switch has a default, so a
// compiler can warn when a new enumerator is not handled; a value outside the enumerators gives
// "?".
const char* NUVDlgPropertyName(NUVDlgProperty property) {
  switch (property) {
    case NUVDlgProperty::Title: return "title";
    case NUVDlgProperty::Icon: return "icon";
    case NUVDlgProperty::Help: return "help";
    case NUVDlgProperty::Visibility: return "visibility";
    case NUVDlgProperty::Sensitivity: return "sensitivity";
    case NUVDlgProperty::Style: return "style";
    case NUVDlgProperty::Layout: return "layout";
    case NUVDlgProperty::State: return "state";
    case NUVDlgProperty::Text: return "text";
    case NUVDlgProperty::Selection: return "selection";
    case NUVDlgProperty::Columns: return "columns";
    case NUVDlgProperty::DropDown: return "drop-down";
    case NUVDlgProperty::Buttons: return "buttons";
    case NUVDlgProperty::Filters: return "filters";
    case NUVDlgProperty::Directory: return "directory";
    case NUVDlgProperty::Content: return "content";
  }
  return "?";
}

std::string NUVDlgChange::Describe() const {
  switch (kind) {
    case Property: return NUVDlgPropertyName(property);
    // First row and count, not a range: two rows inserted at 3 read "rows-inserted 3+2" and occupy
    // rows 3 and 4.
    case RowsInserted: return "rows-inserted " + std::to_string(first) + "+" + std::to_string(count);
    case RowsRemoved: return "rows-removed " + std::to_string(first) + "+" + std::to_string(count);
    // A change of the whole row 4 has column -1 and reads "cell 4,-1".
    case CellChanged: return "cell " + std::to_string(first) + "," + std::to_string(column);
  }
  return "?";
}
