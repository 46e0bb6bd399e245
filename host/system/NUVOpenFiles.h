// NUVOpenFiles.h
// Files opened by descriptor (NUVFOpen and the calls after it), the safe write and the removal of what
// crashed safe writes left, the same on every system (NUVOpenFiles.cpp); only the calls below that
// make, write and put in place a temporary file, and open a stream, are the system's own (unix/,
// win/). Private to host/system.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "NUVHResult.h"

namespace nuvsys {

// A file being replaced: the temporary file beside it, open for writing.
struct Replacement;

// Makes temp, the temporary file of a replacement of path: a new file, made exclusively (never
// through a link or an existing file), going through the fault seam as an open of temp. On
// a POSIX system it takes the mode and, where the process may set it, the owner of the regular file
// it replaces. taken is set when a file of that name exists (the caller tries another name).
HRESULT CreateTemporary(const std::string& path, const std::string& temp, Replacement*& replacement, bool& taken);
// Writes all of data to the temporary file, each write through the fault seam; the first failure.
HRESULT WriteTemporary(Replacement* replacement, const void* data, std::size_t length);
// After a good write (written succeeded) the temporary file is flushed to disk and renamed over
// the path (the folder flushed where the system needs it), each step through the fault seam and its
// crash steps; otherwise, or when a step fails, it is removed and path is left as it was. Ends the
// replacement; answers the first failure.
HRESULT FinishReplacement(Replacement* replacement, HRESULT written);
// Ends the replacement without putting anything in place: the temporary file is removed.
void AbandonReplacement(Replacement* replacement);

// Opens path as fopen would with mode ("r", "a", ...; bytes as they are on disk); null with rc set
// when it cannot be opened (no fault seam: the caller asked it).
std::FILE* OpenStream(const std::string& path, const char* mode, HRESULT& rc);
// A stream that writes to what path names when that is no file a write may replace: the standard
// output or error (path names the same file, "/dev/stdout" for instance), a named pipe, a terminal,
// a device. Null (rc S_OK) when path names a regular file, a link to one, a folder, or nothing: the
// caller replaces it safely. Opening a named pipe waits for its reader.
std::FILE* OpenOutputStream(const std::string& path, HRESULT& rc);
// A new stream on the standard input (input) or output, which closing it leaves open.
std::FILE* OpenStandardStream(bool input, HRESULT& rc);
// True when path names a folder.
bool IsFolder(const std::string& path);
// The result of errno err of a stream call, remembered for NUVLastErrorText.
HRESULT StreamFailure(int err);
// Removes path when it is a regular file (not a link, not a folder).
void RemoveRegularFile(const std::string& path);

}  // namespace nuvsys
