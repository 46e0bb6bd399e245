// NUVProcess.h
// The running process and its neighbours: process ids, the terminal, libraries loaded at run time.
#pragma once
#include "NUVSystemExport.h"
#include <string>

// The id of the running process.
NUVSYSTEM_EXPORT long NUVCurrentProcessId();
// True when a process with id pid runs (also one of another user); false for an id no process has.
NUVSYSTEM_EXPORT bool NUVProcessExists(long pid);

// True when the standard input is a terminal.
NUVSYSTEM_EXPORT bool NUVStandardInputIsTerminal();

// Loads the library at path with all its symbols bound now; never unloaded. Null on failure, with
// error set to the system's words.
NUVSYSTEM_EXPORT void* NUVLoadLibrary(const std::string& path, std::string& error);
// The address of the exported symbol name of library; null when it has none.
NUVSYSTEM_EXPORT void* NUVLibrarySymbol(void* library, const char* name);
// The folder of the running program; empty when the system does not tell.
NUVSYSTEM_EXPORT std::string NUVProgramFolder();
// The folder of the loaded library (or program) that holds address; empty when none does.
NUVSYSTEM_EXPORT std::string NUVLibraryFolderOf(const void* address);
