// NUVFaultSeam.h
// Failures the machine cannot produce on demand: make the n-th open, stat, mkdir, read, write, flush
// or rename of the host fail with a chosen error, or end the process at a chosen step of the safe
// write or of a durable append. Every file and folder call of host/system goes through it: opening a file or folder, the
// status of a file, reading a file (the store, settings, a preview), reading a folder's entries.
// Set from a test with the calls below, or for a whole process with the environment variable
// NUV_FAULT="op:n:errno[:path-part][,...]" (op one of open stat mkdir write flush rename readdir read;
// with a path part only calls on paths holding it count) and
// NUV_FAULT_CRASH=step (after-temp, after-write, after-flush, after-rename; mid-append: half of the
// appended bytes written, after-append: all of them on disk).
// A slow file server is made with NUVFaultSetDelay or NUV_FAULT_DELAY=milliseconds (fractions allowed).
#pragma once
#include "NUVSystemExport.h"

#include <chrono>

enum class NUVFaultOp { Open, Stat, Mkdir, Write, Flush, Rename, ReadDir, Read, Remove, Count_ };

enum class NUVSafeWriteStep { None, AfterTemp, AfterWrite, AfterFlush, AfterRename, MidAppend, AfterAppend };

// The n-th call (1-based, counted from now) of op fails with errno err; n = 0 makes every later call fail.
// With pathPart only the calls on a path that contains it count (and fail), so that a test can make
// one file or folder fail whatever else is looked at first.
NUVSYSTEM_EXPORT void NUVFaultFailNth(NUVFaultOp op, int n, int err, const char* pathPart = nullptr);
// The process ends (exit status 86, nothing flushed) when the safe write or a durable append reaches step.
NUVSYSTEM_EXPORT void NUVFaultCrashAt(NUVSafeWriteStep step);
// Every folder read and every status call waits delay first, as on a slow file server (zero: none).
NUVSYSTEM_EXPORT void NUVFaultSetDelay(std::chrono::microseconds delay);
// The delay set; asked on the thread of the host call, which hands it to its workers.
NUVSYSTEM_EXPORT std::chrono::microseconds NUVFaultDelay();
// Clears every armed fault and the delay.
NUVSYSTEM_EXPORT void NUVFaultReset();

// Used by the host's own file calls: answers nonzero and sets err when this call, on path (null when
// the call names none), must fail.
NUVSYSTEM_EXPORT int NUVFaultShouldFail(NUVFaultOp op, int& err, const char* path = nullptr);
// False when no fault is armed for op: NUVFaultShouldFail(op, ...) then answers 0 and changes nothing,
// so that a caller may skip making the path it would be asked with.
NUVSYSTEM_EXPORT bool NUVFaultArmed(NUVFaultOp op);
// Used by the safe write and the durable append at each step.
NUVSYSTEM_EXPORT void NUVFaultReachStep(NUVSafeWriteStep step);

constexpr int NUVFaultCrashExitStatus = 86;
