// NUVFmuDLNameHostEntry.h
// The module's entry table for its host application: the tools that nuvhost runs with module code
// that the object-model dictionary does not reach. nuvhost resolves NUVFmuDLNameHostTools with dlsym.
#pragma once
#include "NUVFmuDLNameExport.h"

extern "C" {

// Receives the tool's output, or its error messages, UTF-8 text, in pieces; the host prints them.
typedef void (*NUVFmuDLNameHostWrite)(void* context, const char* text);

// An option a tool takes: a switch ("--files"), or an option with a value ("--from" of value
// "DLNAME").
struct NUVFmuDLNameHostOption {
  const char* name;   // with its dashes
  const char* value;  // the name of its value; null for a switch
  const char* help;   // one line
};

struct NUVFmuDLNameHostTool {
  const char* name;     // the command word ("match")
  const char* usage;    // one line: the operands
  const char* summary;  // one sentence: what it does
  const NUVFmuDLNameHostOption* options;  // ended by a row whose name is null
  int leastOperands;
  int mostOperands;     // -1: any number
  unsigned int uses;    // what the tool reads: NUVFmuDLNameHostUsesWorkspace | NUVFmuDLNameHostReadsStore
  // argv[0] is the tool's name. The host has parsed the arguments against options and the operand
  // counts: argv holds the options given, "--name" or "--name" VALUE, then "--" when operands follow,
  // then the operands. Results go to write, messages of a failure to error (neither says "nuvhost:";
  // the host adds it). Answers the process exit status (0 success, 1 failure, 2 usage).
  int (*run)(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
             void* context);
  // Checks the values of the arguments (argv as for run) without doing anything: 0 when run may go,
  // 2 after one message to error naming the bad value. Null: every value is usable. The host checks
  // before it prepares the workspace, so a usage error touches no file.
  int (*check)(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context);
};

// A tool that reads or changes the workspace (a new one then gets its demo first), and one that reads
// the DLName store (the host refuses to run it while the store is damaged).
enum { NUVFmuDLNameHostUsesWorkspace = 1, NUVFmuDLNameHostReadsStore = 2 };

// The table of tools, and its length in count.
NUVFMUDLNAME_EXPORT const NUVFmuDLNameHostTool* NUVFmuDLNameHostTools(unsigned int* count);

// The version of this table's layout; nuvhost refuses a module of another version.
NUVFMUDLNAME_EXPORT unsigned int NUVFmuDLNameHostEntryVersion(void);

}  // extern "C"

// 2: options, operand counts, what a tool uses, the error channel and the check of the arguments.
constexpr unsigned int NUVFmuDLNameHostEntryLayout = 2;
