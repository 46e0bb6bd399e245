// NUVProbeCreatesFiles.cpp
// A host DLL that opens a file itself instead of through host/system: the Windows symbol check refuses
// it, and refuses it as the module, which exports nothing of the module's.
#include <windows.h>

extern "C" __declspec(dllexport) int NUVProbeCreatesFiles(const wchar_t* path) {
  HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  ::CloseHandle(file);
  return 1;
}
