// NUVDownstreamDesktop.cpp
// nuvdownstreamdesktop: built against the package's desktop front end alone (its headers bring Qt's);
// prints what the front end shows for an icon without a name.
#include <cstdio>

#include "NUVDesktopIcons.h"

int main() {
  std::puts(NUVDesktopIcon(NUVString()).isNull() ? "no icon" : "an icon");
  return 0;
}
