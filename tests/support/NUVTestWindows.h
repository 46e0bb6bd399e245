// NUVTestWindows.h
// The POSIX calls the tests make that Windows lacks, on its wide calls: every test file of the
// Windows build sees these declarations. Names and texts are UTF-8.
#pragma once
#ifdef _WIN32
#include <string>
#include <vector>

extern "C++" {
int setenv(const char* name, const char* value, int overwrite);
int unsetenv(const char* name);
// Replaces the trailing "XXXXXX" of templ and creates that folder; templ, or null when it cannot.
char* mkdtemp(char* templ);
}

namespace nuvtest {
struct ProcessResult;
namespace windows {
// Runs program (".exe" added when it has no extension) with args, input on its standard input and env
// ("NAME=value") added to the current environment.
ProcessResult Run(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& env);
// Runs program as Run does, its standard output a pipe whose reader is closed: every write to it fails.
ProcessResult RunWithOutputUnread(const std::string& program, const std::vector<std::string>& args);

// A step a test runs in another process: Windows has no fork, so the test program starts again and
// runs only the step, by its name, in the environment of the test that started it.
using ChildStep = int (*)(const std::vector<std::string>& args);
// Makes step known by name (before main); true.
bool RegisterChildStep(const char* name, ChildStep step);
// Runs the registered step with args in a new process of this program; its exit status (the step's
// answer), -1 when it did not run.
int RunChildStep(ChildStep step, const std::vector<std::string>& args);
// Makes the file at path a sparse file of size bytes (the C runtime's ftruncate asks for the free space
// first); false when the file system refuses.
bool ResizeSparse(const std::string& path, unsigned long long size);
}  // namespace windows
}  // namespace nuvtest
#endif
