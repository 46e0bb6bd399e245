// NUVHResult.h
// Result codes of every host and module operation: 0 success, negative failure.
#pragma once
#include "NUVSystemExport.h"
#include <cstdint>

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Registry and file failures, told apart by the callers.
constexpr HRESULT NUV_E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);
constexpr HRESULT NUV_E_PATH_NOT_FOUND = static_cast<HRESULT>(0x80070003u);
constexpr HRESULT NUV_E_ACCESS_DENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT NUV_E_DISK_FULL = static_cast<HRESULT>(0x80070070u);
constexpr HRESULT NUV_E_INVALID_NAME = static_cast<HRESULT>(0x8007007Bu);
constexpr HRESULT NUV_E_ALREADY_EXISTS = static_cast<HRESULT>(0x800700B7u);
constexpr HRESULT NUV_E_LOCKED = static_cast<HRESULT>(0x800700D4u);
constexpr HRESULT NUV_E_NAME_USED_BY_FILE = static_cast<HRESULT>(0x8007010Bu);
constexpr HRESULT NUV_E_WRITE_FAULT = static_cast<HRESULT>(0x8007001Du);
constexpr HRESULT NUV_E_READ_FAULT = static_cast<HRESULT>(0x8007001Eu);
constexpr HRESULT NUV_E_BAD_FORMAT = static_cast<HRESULT>(0x8007000Bu);
constexpr HRESULT NUV_E_CANCELLED = static_cast<HRESULT>(0x800704C7u);  // the person cancelled the read
constexpr HRESULT NUV_E_FILE_TOO_LARGE = static_cast<HRESULT>(0x800700DFu);
constexpr HRESULT NUV_E_LOCK_VIOLATION = static_cast<HRESULT>(0x80070021u);
// A folder is no longer the one that was listed: another folder, or a link to one, took its name.
constexpr HRESULT NUV_E_FOLDER_CHANGED = static_cast<HRESULT>(0x800703EEu);

static_assert(E_FAIL < 0, "HRESULT failures are negative");
static_assert(sizeof(HRESULT) == 4, "HRESULT is 32 bits");

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The HRESULT of a failed operating-system call with errno err.
NUVSYSTEM_EXPORT HRESULT NUVHResultFromErrno(int err);

// "0x80070003": the result code as users and logs see it.
NUVSYSTEM_EXPORT const char* NUVHResultText(HRESULT hr, char (&buffer)[16]);
