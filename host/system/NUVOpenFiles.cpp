// NUVOpenFiles.cpp
// Files opened by descriptor, the safe write and the removal of stale temporary files, the same on
// every system; the system's own calls are in unix/ and win/.
#include "NUVOpenFiles.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <random>
#include <string_view>

#include "NUVFaultSeam.h"
#include "NUVFiles.h"
#include "NUVFolderRead.h"
#include "NUVProcess.h"

namespace {

using nuvsys::Faulted;
using nuvsys::Replacement;

constexpr int kTemporaryRandomLength = 12;
constexpr char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// An unpredictable suffix: a local user who can write the folder cannot plant a link at the name
// before it is made.
std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kRandomAlphabet) - 2);
  std::string suffix(kTemporaryRandomLength, 'x');
  for (char& c : suffix) c = kRandomAlphabet[pick(generator)];
  return suffix;
}

// The part of a temporary name that tells which file it replaces: eight hexadecimal digits of the
// 32-bit FNV-1a hash of the file's own name, the same on every system and in every version.
std::string NameTag(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  static const char digits[] = "0123456789abcdef";
  std::string tag(8, '0');
  for (int i = 7; i >= 0; --i, hash >>= 4) tag[static_cast<std::size_t>(i)] = digits[hash & 0xFu];
  return tag;
}

// Where the folder part of path ends (0 for a bare name).
std::size_t NameStart(const std::string& path) {
  std::size_t slash = path.size();
  while (slash > 0 && !nuvsys::IsSeparator(path[slash - 1])) --slash;
  return slash;
}

// Begins a replacement of path: its temporary file, made exclusively in path's folder under
// ".<tag>.tmp.<pid>.<random>", at most 37 bytes whatever the length of path's name, so that every
// name the system allows can be replaced.
HRESULT BeginReplacement(const std::string& path, Replacement*& replacement, std::string& temp) {
  replacement = nullptr;
  const std::size_t start = NameStart(path);
  const std::string stem = path.substr(0, start) + "." + NameTag(std::string_view(path).substr(start)) + ".tmp." +
                           std::to_string(NUVCurrentProcessId()) + ".";
  HRESULT rc = S_OK;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = stem + RandomSuffix();
    bool taken = false;
    rc = nuvsys::CreateTemporary(path, temp, replacement, taken);
    if (SUCCEEDED(rc) || !taken) break;
  }
  if (FAILED(rc)) return rc;
  NUVFaultReachStep(NUVSafeWriteStep::AfterTemp);
  return S_OK;
}

// A file opened by NUVFOpen. One opened for writing ("w") is a replacement: written to its temporary
// file through a buffer and put in place by NUVFClose.
struct OpenFile {
  std::FILE* file = nullptr;     // reading, appending and writing a stream
  bool stream = false;           // written as a stream: nothing replaced
  std::string path;
  Replacement* replacement = nullptr;
  std::string temp;              // the replacement's temporary file
  std::string buffer;            // written, not yet handed to the system
  HRESULT failure = S_OK;        // the first failed write of a replacement
};

std::map<unsigned int, OpenFile>& Files() {
  static std::map<unsigned int, OpenFile> files;
  return files;
}
unsigned int nextDescriptor = 1;
constexpr std::size_t kWriteBuffer = 1 << 16;

// Hands the buffered bytes of a replacement to the system; remembers the first failure.
void FlushBuffer(OpenFile& f) {
  if (SUCCEEDED(f.failure) && !f.buffer.empty())
    f.failure = nuvsys::WriteTemporary(f.replacement, f.buffer.data(), f.buffer.size());
  f.buffer.clear();
}


}  // namespace

HRESULT NUVFOpen(const NUVUnicodeString& path, const char* mode, unsigned int& descriptor) {
  descriptor = 0;
  if (!mode || path.IsEmpty()) return E_INVALIDARG;
  std::string p = path.ConvertToChar();
  HRESULT rc = S_OK;
  if (mode[0] != 'w' && Faulted(NUVFaultOp::Open, p, rc)) return rc;
  std::FILE* stream = nullptr;
  if (p == "-") {
    stream = nuvsys::OpenStandardStream(mode[0] == 'r', rc);
    if (!stream) return rc;
  }
  if (!stream && nuvsys::IsFolder(p)) return NUV_E_ACCESS_DENIED;
  if (!stream && mode[0] != 'r') {
    stream = nuvsys::OpenOutputStream(p, rc);
    if (FAILED(rc)) return rc;
  }
  if (stream) {
    descriptor = nextDescriptor++;
    OpenFile& opened = Files()[descriptor];
    opened.file = stream;
    opened.stream = true;
    opened.path = p;
    return S_OK;
  }
  if (mode[0] == 'w') {
    OpenFile f;
    f.path = p;
    if (rc = BeginReplacement(p, f.replacement, f.temp); FAILED(rc)) return rc;
    descriptor = nextDescriptor++;
    Files()[descriptor] = std::move(f);
    return S_OK;
  }
  std::FILE* f = nuvsys::OpenStream(p, mode, rc);
  if (!f) return rc;
  descriptor = nextDescriptor++;
  OpenFile& opened = Files()[descriptor];
  opened.file = f;
  opened.path = p;
  return S_OK;
}

HRESULT NUVFGets(char* buffer, int size, unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end() || !it->second.file || !buffer || size <= 1) return E_INVALIDARG;
  if (!std::fgets(buffer, size, it->second.file)) return E_FAIL;
  return S_OK;
}

int NUVFEof(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end() || !it->second.file) return 0;
  int c = std::fgetc(it->second.file);
  if (c == EOF) return 0;
  std::ungetc(c, it->second.file);
  return 1;
}

HRESULT NUVFWrite(unsigned int descriptor, const void* data, std::size_t length) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  if (length == 0) return S_OK;
  OpenFile& f = it->second;
  HRESULT rc = S_OK;
  if (f.replacement) {
    if (FAILED(f.failure)) return f.failure;
    if (Faulted(NUVFaultOp::Write, f.temp, rc)) return f.failure = rc;
    f.buffer.append(static_cast<const char*>(data), length);
    if (f.buffer.size() >= kWriteBuffer) FlushBuffer(f);
    return f.failure;
  }
  if (!f.file) return E_INVALIDARG;
  if (Faulted(NUVFaultOp::Write, f.path, rc)) return rc;
  if (std::fwrite(data, 1, length, f.file) != length) return nuvsys::StreamFailure(errno);
  return S_OK;
}

HRESULT NUVFDiscard(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  OpenFile& f = it->second;
  if (f.replacement) nuvsys::AbandonReplacement(f.replacement);
  else if (f.file) std::fclose(f.file);
  Files().erase(it);
  return S_OK;
}

bool NUVFIsStream(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  return it != Files().end() && it->second.stream;
}

HRESULT NUVFClose(unsigned int descriptor) {
  auto it = Files().find(descriptor);
  if (it == Files().end()) return E_INVALIDARG;
  OpenFile& f = it->second;
  HRESULT rc = S_OK;
  if (f.replacement) {
    FlushBuffer(f);
    rc = nuvsys::FinishReplacement(f.replacement, f.failure);
  } else {
    Faulted(NUVFaultOp::Flush, f.path, rc);
    if (std::fclose(f.file) != 0 && SUCCEEDED(rc)) rc = nuvsys::StreamFailure(errno);
  }
  Files().erase(it);
  return rc;
}

HRESULT NUVSafeWriteFile(const std::string& path, const std::string& content) {
  Replacement* replacement = nullptr;
  std::string temp;
  if (HRESULT rc = BeginReplacement(path, replacement, temp); FAILED(rc)) return rc;
  const HRESULT written = content.empty() ? S_OK : nuvsys::WriteTemporary(replacement, content.data(), content.size());
  return nuvsys::FinishReplacement(replacement, written);
}

namespace {

// The process id of a temporary file name's "<pid>.<random>" (or "<pid>" alone, as early versions
// wrote), 0 when rest is not of that form.
long TemporaryOwner(std::string_view rest) {
  std::string_view digits = rest;
  if (const std::size_t dot = digits.find('.'); dot != std::string_view::npos) {
    const std::string_view random = digits.substr(dot + 1);
    if (random.size() != kTemporaryRandomLength || random.find_first_not_of(kRandomAlphabet) != std::string_view::npos)
      return 0;
    digits = digits.substr(0, dot);
  }
  if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return std::stol(std::string(digits));
}

}  // namespace

void NUVRemoveStaleTemporaries(const std::string& path) {
  const std::size_t slash = NameStart(path);
  // The folder with its separator ("." for a bare name), and the names the safe write gives: the
  // short form of today, and "<name>.tmp." as earlier versions named them.
  const std::string folder = slash == 0 ? std::string(".") : path.substr(0, slash);
  const std::string_view own = std::string_view(path).substr(slash);
  const std::string prefixes[] = {"." + NameTag(own) + ".tmp.", std::string(own) + ".tmp."};
  std::vector<std::string> names;
  if (FAILED(NUVListFolder(folder, names))) return;
  for (const std::string& name : names) {
    for (const std::string& prefix : prefixes) {
      if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
      const long pid = TemporaryOwner(std::string_view(name).substr(prefix.size()));
      if (pid == 0 || pid == NUVCurrentProcessId() || NUVProcessExists(pid)) break;
      nuvsys::RemoveRegularFile((slash == 0 ? std::string() : folder) + name);
      break;
    }
  }
}
