// NUVProbeOpensFiles.cpp
// A host library that opens a file itself instead of through host/system: the symbol check refuses it.
#include <fcntl.h>
#include <unistd.h>

extern "C" int NUVProbeOpensFiles(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}
