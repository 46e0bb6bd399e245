// NUVDurableAppendWin.cpp
#include "NUVDurableAppend.h"

#include "NUVFaultSeam.h"
#include "NUVWinCalls.h"

namespace {

// Appends bytes to a file at a given offset and returns success once they have been flushed to
// disk. NUVAppendDurably turns away links, folders and devices, cuts the file back to the offset,
// writes through WriteAll, flushes, closes and then reads the file's identity. The first failing
// step stops the later ones, though the handle is still closed. Bytes left behind by a failed
// append lie past the offset, so a new append at the same offset cuts them off.
HRESULT WriteAll(nuvwin::Handle file, const char* data, std::size_t length, const std::string& path) {
  std::size_t done = 0;
  while (done < length) {
    int err = 0;
    if (nuvwin::Faulted(NUVFaultOp::Write, path, err)) return nuvwin::SeamFailure(err);
    std::size_t n = 0;
    if (const nuvwin::Error e = nuvwin::Write(file, data + done, length - done, n)) return nuvwin::Failure(e);
    done += n;
  }
  return S_OK;
}

}  // namespace

HRESULT NUVAppendDurably(const std::string& path, std::uint64_t offset, const std::string& bytes,
                         NUVFileIdentity& identity, unsigned int) {
  identity = NUVFileIdentity();
  nuvwin::FileInfo info;
  if (nuvwin::GetInfo(nuvwin::Wide(path), info, false) == 0 && info.link) return NUV_E_ACCESS_DENIED;  // never through a link
  int err = 0;
  if (nuvwin::Faulted(NUVFaultOp::Open, path, err)) return nuvwin::SeamFailure(err);
  nuvwin::Handle file = nullptr;
  if (const nuvwin::Error e = nuvwin::OpenFile(nuvwin::Wide(path), nuvwin::Open::OpenAlways, file)) return nuvwin::Failure(e);
  HRESULT rc = S_OK;
  // With offset 100, a file of 120 bytes loses its last 20, while one of 80 bytes is refused,
  // since setting its end at 100 would leave a gap.
  if (const nuvwin::Error e = nuvwin::GetInfo(file, info)) rc = nuvwin::Failure(e);
  else if (info.directory || info.device) rc = NUV_E_ACCESS_DENIED;
  else if (info.size < offset) rc = NUV_E_WRITE_FAULT;
  else if (const nuvwin::Error t = nuvwin::TruncateAt(file, offset)) rc = nuvwin::Failure(t);
  if (SUCCEEDED(rc)) {
    // The two halves let the MidAppend step fall between them: 5 bytes go out as 2 and then 3.
    const std::size_t half = bytes.size() / 2;
    rc = WriteAll(file, bytes.data(), half, path);
    if (SUCCEEDED(rc)) NUVFaultReachStep(NUVSafeWriteStep::MidAppend);
    if (SUCCEEDED(rc)) rc = WriteAll(file, bytes.data() + half, bytes.size() - half, path);
    if (SUCCEEDED(rc) && !nuvwin::Faulted(NUVFaultOp::Flush, path, err)) {
      if (const nuvwin::Error e = nuvwin::Flush(file)) rc = nuvwin::Failure(e);
    } else if (SUCCEEDED(rc)) {
      rc = nuvwin::SeamFailure(err);
    }
  }
  nuvwin::Close(file);
  if (FAILED(rc)) return rc;
  NUVFaultReachStep(NUVSafeWriteStep::AfterAppend);
  return NUVGetFileIdentity(path, identity);
}
