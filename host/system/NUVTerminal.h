// NUVTerminal.h
// The person at the terminal: whether the standard streams are terminals, keys read one at a time,
// and Ctrl-C caught while a line is typed.
#pragma once
#include "NUVSystemExport.h"

// True when the standard error is a terminal.
NUVSYSTEM_EXPORT bool NUVStandardErrorIsTerminal();
// The width in columns of the terminal at the standard error, asked anew at each call so that a
// resized terminal is followed; 0 when the standard error is no terminal or its width is unknown.
NUVSYSTEM_EXPORT int NUVStandardErrorColumns();

// While one lives, Ctrl-C does not end the process: it is held until the next wait for a key
// (NUVReadTerminalByte), which it ends. Instances do not nest.
class NUVSYSTEM_EXPORT NUVInterruptCatcher {
public:
  NUVInterruptCatcher();
  ~NUVInterruptCatcher();
  NUVInterruptCatcher(const NUVInterruptCatcher&) = delete;
  NUVInterruptCatcher& operator=(const NUVInterruptCatcher&) = delete;
};

// Forgets a Ctrl-C pressed since the last wait for a key (one pressed while a command ran).
NUVSYSTEM_EXPORT void NUVForgetInterrupt();
// True when Ctrl-C was pressed since the last NUVForgetInterrupt.
NUVSYSTEM_EXPORT bool NUVInterrupted();
// True when Ctrl-C was pressed since the last check, also one held while a command runs; forgets it.
NUVSYSTEM_EXPORT bool NUVTakeInterrupt();
// Waits for one byte of the standard input: 1 with byte set, 0 at the end of input, -1 when Ctrl-C
// ended the wait (NUVInterrupted) or the input cannot be read.
NUVSYSTEM_EXPORT int NUVReadTerminalByte(char& byte);
