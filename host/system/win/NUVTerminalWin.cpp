// NUVTerminalWin.cpp
#include "NUVTerminal.h"

#include <csignal>
#include <io.h>

#include "NUVWinApi.h"

namespace {

// Turns Ctrl-C and Ctrl-Break into a flag that the program polls. While an NUVInterruptCatcher
// lives, the console handler, run by Windows on a thread of its own, sets the flag through
// OnInterrupt; NUVTakeInterrupt reads and clears it.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt() { interrupted = 1; }

}  // namespace

bool NUVStandardErrorIsTerminal() { return nuvwin::StandardErrorIsConsole(); }

int NUVStandardErrorColumns() { return nuvwin::StandardErrorColumns(); }

NUVInterruptCatcher::NUVInterruptCatcher() {
  interrupted = 0;
  nuvwin::CatchInterrupt(true, OnInterrupt);
}

NUVInterruptCatcher::~NUVInterruptCatcher() {
  nuvwin::CatchInterrupt(false, nullptr);
  interrupted = 0;
}

void NUVForgetInterrupt() { interrupted = 0; }

bool NUVInterrupted() { return interrupted != 0; }

bool NUVTakeInterrupt() {
  if (!interrupted) return false;
  interrupted = 0;
  return true;
}

int NUVReadTerminalByte(char& byte) {
  if (interrupted) return -1;
  const int n = ::_read(0, &byte, 1);  // a Ctrl-C at the console ends the read
  if (n == 1) return 1;
  // Checked again because a read ended by Ctrl-C may return 0 bytes, which would otherwise pass
  // for the end of input.
  if (interrupted) return -1;
  return n == 0 ? 0 : -1;
}
