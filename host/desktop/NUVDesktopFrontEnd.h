// NUVDesktopFrontEnd.h
// The desktop front end: mirrors every toolkit widget as a Qt widget (windows as dialog windows,
// frames laid out from the toolkit's grid, lists as tree views reading their rows on demand) and
// holds no state of its own: what it shows is read from the toolkit as it is told of changes, and
// every input of the person goes through the toolkit's user actions, as the console's and the
// tests' do. It answers blocking boxes with message boxes, fires the idle notification from a
// zero-delay timer and the watch notification when the folder watches say (NUVFolderWatchWaitFor), runs the delayed destructions after each event and shows the busy cursor.
// Needs a QApplication; one front end at a time.
#pragma once
#include "NUVDesktopExport.h"

#include <functional>
#include <memory>
#include <string>

#include "NUVApplication.h"
#include "NUVDlgObserver.h"

class QWidget;
class NUVDlgDialog;

class NUVDESKTOP_EXPORT NUVDesktopFrontEnd : public NUVDlgObserver, public NUVModalHandler {
public:
  // Mirrors the widgets alive and every widget made from now on; becomes the application's modal
  // handler and the frame's busy-cursor handler until it goes.
  NUVDesktopFrontEnd();
  ~NUVDesktopFrontEnd() override;

  // Runs Qt's event loop while a toolkit window is shown; answers 0.
  int Run();
  // What follows each event: new widgets announced, delayed destructions run, windows shown or
  // hidden as the toolkit has them, the idle timer started while there are idle subscribers, the
  // watch notification set to fire when the folder watches say.
  void AfterEvent();
  // Runs a person's action on widget (skipped when the widget is gone), then AfterEvent.
  void Act(const NUVDialog* widget, const std::function<void()>& action);

  // The Qt widget that shows widget; null when it has none.
  QWidget* MirrorOf(const NUVDialog* widget) const;
  // Saves a PNG picture of window's mirror; false when there is none or it cannot be written.
  bool SaveScreenshot(const NUVDlgDialog* window, const std::string& path) const;
  // Whether a display is there to show windows on (DISPLAY or WAYLAND_DISPLAY, or a Qt platform
  // chosen with QT_QPA_PLATFORM).
  static bool HasDisplay();

  void OnWidgetCreated(NUVDialog* widget) override;
  void OnWidgetChanged(NUVDialog* widget, const NUVDlgChange& change) override;
  void OnWidgetDestroyed(NUVDialog* widget) override;
  int Answer(const NUVModalBox& box) override;

  class Impl;

private:
  // Connects timer to fire the application's event notification (fire) while it has subscribers.
  void FireWhileSubscribed(class QTimer& timer, int event, int (NUVApplication::*fire)());

  std::unique_ptr<Impl> impl_;
};
