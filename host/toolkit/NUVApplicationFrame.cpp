// NUVApplicationFrame.cpp
#include "NUVApplicationFrame.h"

NUVApplicationFrame* NUVApplicationFrame::GetApplicationFrame() {
  static NUVApplicationFrame frame;
  return &frame;
}

void NUVApplicationFrame::SetBusyCursor(int busy) {
  NUVApplicationFrame* frame = GetApplicationFrame();
  frame->busy_ = busy ? 1 : 0;
  if (busy) ++frame->requests_;
}
