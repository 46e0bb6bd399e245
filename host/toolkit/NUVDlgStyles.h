// NUVDlgStyles.h
// The toolkit's style bits and grid justifications by name, for the windows built on it. The widget
// states (shown, hidden, sensitive, insensitive: NUVDialog; on, off: NUVDlgCheckButton and
// NUVDlgRadioButton; append, replace: NUVDlgCombo and NUVDlgMultiList) live with their widgets.
#pragma once
#include "NUVDialog.h"

struct NUVDlgStyles {
  // Message boxes (NUVDlgNotify): the kind of box and its buttons.
  static constexpr NUVStyle ErrorBox = 0x10000200;            // an error, OK
  static constexpr NUVStyle ErrorOKBox = 0x10100200;          // an error, OK
  static constexpr NUVStyle WarningBox = 0x08000200;          // a warning, OK
  static constexpr NUVStyle WarningOKBox = 0x08100200;        // a warning, OK
  static constexpr NUVStyle WarningOKCancelBox = 0x08200200;  // a warning, OK and Cancel
  static constexpr NUVStyle QuestionYesNoBox = 0x08800200;    // a question, Yes and No
  static constexpr NUVStyle NoticeBox = 0x00100200;           // a notice, OK

  // The kind of a message box, as its style holds it (the icon it shows).
  static constexpr NUVStyle ErrorKind = 0x10000000;
  static constexpr NUVStyle QuestionKind = 0x00800000;
  static constexpr NUVStyle WarningKind = 0x08000000;

  // Windows and their parts.
  static constexpr NUVStyle OKCancelDialog = 0x2000200;  // a dialog window with OK and Cancel
  static constexpr NUVStyle Frame = 0xC0000;              // a frame laying out its children on a grid
  static constexpr NUVStyle MainFrame = 0xC0001;          // the frame that fills a window or a panel
  static constexpr NUVStyle DropDownCombo = 0x40000;      // a combo whose lines drop down
  static constexpr NUVStyle ComboIcons = 0x1000000;       // with DropDownCombo: lines carry icons
  static constexpr NUVStyle ColumnList = 0x80000;         // a multi-list of titled columns
  static constexpr NUVStyle FileList = 0x100000;          // a multi-list of the files of a folder
  static constexpr NUVStyle MessageEditor = 0x4080000;    // an editor that shows a message of several lines
  static constexpr NUVStyle ContextMenu = 0x20000;        // a context menu opened on its widget

  // Grid justification (SetGrid).
  static constexpr int JustifyLeft = 2;
  static constexpr int JustifyStretch = 0x1E;
  static constexpr int JustifyLabel = 0x7E;  // a label before its field
};
