// NUVStandardStreamsWin.cpp
// The standard streams of every program of the host carry bytes as they are, as on every other
// system: no "\r\n" for "\n" on the way out, nor the reverse on the way in.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

const bool binaryStreams = [] {
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  return true;
}();

}  // namespace
