// NUVWinCalls.h
// The Win32 calls of host/system that the fault seam can make fail, path conversions, and the record
// of the last failure. Private to host/system/win.
#pragma once
#include <cstddef>
#include <string>

#include "NUVFaultSeam.h"
#include "NUVHResult.h"
#include "NUVWinApi.h"

namespace nuvwin {

// The UTF-16 form of a UTF-8 path or text, and back (names that are not valid UTF-16 round-trip).
std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& text);

// True (with the error the fault seam chose, an errno value, in err) when the seam makes this call of
// op on path fail.
bool Faulted(NUVFaultOp op, const std::string& path, int& err);

// The result code of a Win32 error, remembered for NUVLastErrorText.
HRESULT Failure(Error error);
// The result code of an errno value the fault seam chose, remembered likewise.
HRESULT SeamFailure(int err);
// As Failure, for a failing read.
HRESULT ReadFailure(Error error);

}  // namespace nuvwin
