// NUVDlgObserver.h
// Watches every widget come, change and go: the seam through which tests, the console and the
// desktop front end follow the windows. Several observers may watch at once
// (NUVDialog::AddObserver); each is told of a widget once its construction is over, so it sees the
// widget's real kind, never a half-built base: at the end of the event that made it, before a
// blocking box is shown, at the next idle notification, or when a front end asks
// (NUVDialog::AnnounceNewWidgets). Changes made to a widget before it is announced are not told;
// the announcement stands for the whole state it has then. A widget destroyed before it was
// announced is never told at all.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVDlgChange.h"

class NUVDialog;

class NUVTOOLKIT_EXPORT NUVDlgObserver {
public:
  NUVDlgObserver() = default;
  // An observer that goes stops watching.
  virtual ~NUVDlgObserver();
  NUVDlgObserver(const NUVDlgObserver&) = delete;
  NUVDlgObserver& operator=(const NUVDlgObserver&) = delete;

  // A new widget, fully built; its parent (if any) was announced before it. Read its whole state.
  virtual void OnWidgetCreated(NUVDialog* widget) = 0;
  // What changed in an announced widget; called after the change is made.
  virtual void OnWidgetChanged(NUVDialog* widget, const NUVDlgChange& change) = 0;
  // An announced widget is being destroyed (after its children): only its address and its key may
  // still be read.
  virtual void OnWidgetDestroyed(NUVDialog* widget) = 0;
};
