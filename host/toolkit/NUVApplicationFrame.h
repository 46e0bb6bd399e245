// NUVApplicationFrame.h
// The host application's main frame as far as the module sees it: the busy cursor shown during a long
// refresh. The cursor goes back to normal when the event that showed it ends.
#pragma once
#include "NUVToolkitExport.h"

class NUVTOOLKIT_EXPORT NUVApplicationFrame {
public:
  // Told each time the cursor turns busy (1) or back to normal (0): how a front end shows it.
  using BusyCursorHandler = void (*)(int busy);

  // The process's frame.
  static NUVApplicationFrame* GetApplicationFrame();
  // Shows (1) or clears (0) the busy cursor.
  static void SetBusyCursor(int busy = 1);

  // Whether the busy cursor shows now, and how many times it was asked for since the process began.
  int IsBusyCursorShown() const { return busy_; }
  int GetBusyCursorRequestCount() const { return requests_; }

  // Called when the outermost event ends.
  void EndOfEvent();
  // The handler told of the cursor; answers the one it replaces (null: none).
  static BusyCursorHandler SetBusyCursorHandler(BusyCursorHandler handler);

private:
  void Show(int busy);
  BusyCursorHandler handler_ = nullptr;
  int busy_ = 0;
  int requests_ = 0;
};
