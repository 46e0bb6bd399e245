// NUVDurableAppend.h
// Bytes added at the end of a file and on disk when the call returns: the journals of the host's
// stores, which take one small record per change instead of a whole new file.
#pragma once
#include "NUVSystemExport.h"
#include <cstdint>
#include <string>

#include "NUVFiles.h"
#include "NUVHResult.h"

// Writes bytes into the regular file at path from offset on, cutting off whatever followed offset (a
// record that a crash left half-written), and flushes the file to disk. A file made or found empty has
// its folder flushed as well, so that its name outlives a crash too. Fails (NUV_E_WRITE_FAULT) when the
// file is shorter than offset; on any failure the bytes may be there in part. identity receives the
// file's identity after the write. A file it makes gets createMode's permission bits less the umask;
// a link in the file's place is refused.
NUVSYSTEM_EXPORT HRESULT NUVAppendDurably(const std::string& path, std::uint64_t offset, const std::string& bytes,
                                          NUVFileIdentity& identity, unsigned int createMode = 0644);
