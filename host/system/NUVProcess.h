// NUVProcess.h
// The running process and its neighbours: process ids, the terminal, libraries loaded at run time.
#pragma once
#include <string>

// The id of the running process.
long NUVCurrentProcessId();
// True when a process with id pid runs (also one of another user); false for an id no process has.
bool NUVProcessExists(long pid);

// True when the standard input is a terminal.
bool NUVStandardInputIsTerminal();

// Loads the library at path with all its symbols bound now; never unloaded. Null on failure, with
// error set to the system's words.
void* NUVLoadLibrary(const std::string& path, std::string& error);
// The address of the exported symbol name of library; null when it has none.
void* NUVLibrarySymbol(void* library, const char* name);
// The folder of the running program; empty when the system does not tell.
std::string NUVProgramFolder();
// The folder of the loaded library (or program) that holds address; empty when none does.
std::string NUVLibraryFolderOf(const void* address);
