// NUVDlgVisitor.h
// Does something for each kind of widget without casting: a widget's Accept calls the Visit of its
// kind. A Visit left as it is passes the widget on as the kind it derives from (a message box and a
// file dialog as a window, every kind as a widget), and a class built on a toolkit kind is visited
// as that kind. The text rendering and the desktop front end are visitors.
#pragma once
#include "NUVToolkitExport.h"

class NUVDialog;
class NUVDlgCheckButton;
class NUVDlgCombo;
class NUVDlgContextualMenu;
class NUVDlgDialog;
class NUVDlgEditor;
class NUVDlgFile;
class NUVDlgFrame;
class NUVDlgLabel;
class NUVDlgLock;
class NUVDlgMultiList;
class NUVDlgNotify;
class NUVDlgPushButton;
class NUVDlgPushItem;
class NUVDlgRadioButton;

class NUVTOOLKIT_EXPORT NUVDlgVisitor {
public:
  virtual ~NUVDlgVisitor();

  // Every widget ends here; does nothing.
  virtual void VisitWidget(NUVDialog& widget);
  virtual void VisitFrame(NUVDlgFrame& frame);
  virtual void VisitLabel(NUVDlgLabel& label);
  virtual void VisitPushButton(NUVDlgPushButton& button);
  virtual void VisitCheckButton(NUVDlgCheckButton& button);
  virtual void VisitRadioButton(NUVDlgRadioButton& button);
  virtual void VisitCombo(NUVDlgCombo& combo);
  virtual void VisitEditor(NUVDlgEditor& editor);
  virtual void VisitMultiList(NUVDlgMultiList& list);
  virtual void VisitContextualMenu(NUVDlgContextualMenu& menu);
  virtual void VisitPushItem(NUVDlgPushItem& item);
  virtual void VisitLock(NUVDlgLock& lock);
  virtual void VisitWindow(NUVDlgDialog& window);
  // Passed on as windows.
  virtual void VisitNotify(NUVDlgNotify& box);
  virtual void VisitFile(NUVDlgFile& dialog);
};
