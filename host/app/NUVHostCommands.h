// NUVHostCommands.h
// The handlers of nuvhost's commands, one source file per command group; NUVHostCommandTable.cpp
// enters each in the table of commands with its usage and options.
#pragma once
#include <string>
#include <vector>

class NUVHostConsole;
struct NUVHostParsedArgs;

// Where the windows show: desktop windows (--gui), the console (--console), or the desktop when a
// display is there for a person at a terminal.
enum class NUVHostFrontEnd { Automatic, Console, Desktop };

struct NUVHostOptions {
  std::string modulePath;       // --module or NUV_MODULE_PATH; empty: the library beside nuvhost
  std::string scriptPath;       // --script FILE
  bool administrator = false;   // --admin
  NUVHostConsole* console = nullptr;  // the console a command runs in; null on the command line
  NUVHostFrontEnd frontEnd = NUVHostFrontEnd::Automatic;  // --gui, --console
};

using NUVHostArgs = std::vector<std::string>;

// nuvhost console: the console on the standard input.
int NUVHostConsoleRun(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// nuvhost workspace (and nuvhost with no command without a terminal): the workspace and its tree.
int NUVHostShowWorkspace(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// nuvhost components
int NUVHostComponentsCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// nuvhost open, save-as, selectors
int NUVHostOpenCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostSaveAsCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// Their checks of the options' values before the workspace is used.
bool NUVHostCheckOpen(const NUVHostParsedArgs& args, std::string& reason);
bool NUVHostCheckSaveAs(const NUVHostParsedArgs& args, std::string& reason);
int NUVHostSelectorsCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// nuvhost choose-dlname
int NUVHostChooseDLNameCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// Its check of the options before the workspace is used.
bool NUVHostCheckChooseDLName(const NUVHostParsedArgs& args, std::string& reason);
// nuvhost admin and configure: the environment's settings page, at a compatibility level from 18
// (the administration dialog) or below (the configuration dialog)
int NUVHostAdminCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostConfigureCommand(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// nuvhost dlnames SUBCOMMAND
int NUVHostDlnamesList(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesTree(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesAdd(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesRemove(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesRename(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesLock(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesUnlock(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesExport(const NUVHostOptions& options, const NUVHostParsedArgs& args);
int NUVHostDlnamesImport(const NUVHostOptions& options, const NUVHostParsedArgs& args);
// Remembers why a write of the output failed (the first errno), for the message at the end.
void NUVHostNoteOutputError(int error);
// Flushes the standard output, remembering why when it fails.
void NUVHostFlushOutput();
// Writes text to the standard output, remembering why when it fails.
void NUVHostWriteOutput(const std::string& text);
// Creates the demo workspace when the workspace is new; prints where to stderr when it does.
void NUVHostEnsureDemoWorkspace();
