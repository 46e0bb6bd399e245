// NUVDlgVisitor.cpp
#include "NUVDlgVisitor.h"

#include "NUVDlgCheckButton.h"
#include "NUVDlgCombo.h"
#include "NUVDlgContextualMenu.h"
#include "NUVDlgDialog.h"
#include "NUVDlgEditor.h"
#include "NUVDlgFile.h"
#include "NUVDlgFrame.h"
#include "NUVDlgLabel.h"
#include "NUVDlgLock.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgNotify.h"
#include "NUVDlgPushButton.h"
#include "NUVDlgRadioButton.h"

// Gives each Visit a default that hands the widget on to a more general Visit, so a visitor
// overrides just the kinds it treats apart. The calls are virtual: a message box goes through
// VisitNotify, VisitWindow and VisitWidget, and stops at the first one overridden, unless that
// override calls on.
NUVDlgVisitor::~NUVDlgVisitor() = default;

void NUVDlgVisitor::VisitWidget(NUVDialog&) {}
void NUVDlgVisitor::VisitFrame(NUVDlgFrame& frame) { VisitWidget(frame); }
void NUVDlgVisitor::VisitLabel(NUVDlgLabel& label) { VisitWidget(label); }
void NUVDlgVisitor::VisitPushButton(NUVDlgPushButton& button) { VisitWidget(button); }
void NUVDlgVisitor::VisitCheckButton(NUVDlgCheckButton& button) { VisitWidget(button); }
void NUVDlgVisitor::VisitRadioButton(NUVDlgRadioButton& button) { VisitWidget(button); }
void NUVDlgVisitor::VisitCombo(NUVDlgCombo& combo) { VisitWidget(combo); }
void NUVDlgVisitor::VisitEditor(NUVDlgEditor& editor) { VisitWidget(editor); }
void NUVDlgVisitor::VisitMultiList(NUVDlgMultiList& list) { VisitWidget(list); }
void NUVDlgVisitor::VisitContextualMenu(NUVDlgContextualMenu& menu) { VisitWidget(menu); }
void NUVDlgVisitor::VisitPushItem(NUVDlgPushItem& item) { VisitWidget(item); }
void NUVDlgVisitor::VisitLock(NUVDlgLock& lock) { VisitWidget(lock); }
void NUVDlgVisitor::VisitWindow(NUVDlgDialog& window) { VisitWidget(window); }
// Goes through VisitWindow and not straight to VisitWidget; otherwise a visitor that overrides
// VisitWindow alone would miss message boxes.
void NUVDlgVisitor::VisitNotify(NUVDlgNotify& box) { VisitWindow(box); }
void NUVDlgVisitor::VisitFile(NUVDlgFile& dialog) { VisitWindow(dialog); }
