// NUVApplicationFrame.cpp
#include "NUVApplicationFrame.h"

// Keeps the busy cursor's state in one process-wide frame and tells the installed handler only
// when that state changes, be it through SetBusyCursor or the end of an event.
NUVApplicationFrame* NUVApplicationFrame::GetApplicationFrame() {
  static NUVApplicationFrame frame;
  return &frame;
}

void NUVApplicationFrame::SetBusyCursor(int busy) {
  NUVApplicationFrame* frame = GetApplicationFrame();
  // Two busy requests in a row count as 2 but reach the handler once.
  if (busy) ++frame->requests_;
  frame->Show(busy ? 1 : 0);
}

void NUVApplicationFrame::EndOfEvent() { Show(0); }

void NUVApplicationFrame::Show(int busy) {
  const bool changed = busy_ != busy;
  busy_ = busy;
  if (changed && handler_) handler_(busy);
}

NUVApplicationFrame::BusyCursorHandler NUVApplicationFrame::SetBusyCursorHandler(BusyCursorHandler handler) {
  NUVApplicationFrame* frame = GetApplicationFrame();
  BusyCursorHandler previous = frame->handler_;
  frame->handler_ = handler;
  return previous;
}
