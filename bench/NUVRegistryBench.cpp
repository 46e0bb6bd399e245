// The DLName registry at two store sizes, 100 and 10,000 DLNames nested up to 8 levels: a sub-list, a
// parent query, a folder resolution and a redefinition written through to disk. Prints the median of
// each and the ratio of the large store to the small one (lookups must not grow with the store).
// Then 10,000 definitions filled into an empty store one change at a time (NUVSetDLNameMultiEx, each
// on disk when its call returns) beside the same definitions imported in one call (NUVSysImportDLNames),
// and beside the device's floor for changes that are each on disk when their call returns: 10,000 small
// appends to a file in the same folder, each followed by fdatasync, in a plain C loop. Each is measured
// twice, in process: on disk (the folder of TMPDIR, or NUV_BENCH_DISK_DIR) against the floor, and on
// tmpfs (/dev/shm) against the import, where the flush costs nothing and what is left is the CPU of a
// change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

#include "NUVBenchSupport.h"
#include "NUVDLNameRegistry.h"
#include "NUVDLNameStore.h"
#include "NUVFiles.h"
#include "NUVRelease.h"

namespace {

struct Store {
  std::string path;
  std::vector<NUVUnicodeString> names;   // in creation order: roots first, deepest last
  NUVUnicodeString middle;               // a DLName at depth 4 with sub-DLNames
  NUVUnicodeString deep;                 // a DLName at the deepest level
};

std::string& Root() {
  static std::string root = [] {
    std::string templ = std::filesystem::temp_directory_path().string() + "/nuvregbench-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    return std::string(buf.data());
  }();
  return root;
}

// Four roots, three sub-DLNames per DLName, breadth first, at most 8 levels deep.
const Store& StoreOf(int size) {
  static std::map<int, Store> stores;
  auto it = stores.find(size);
  if (it != stores.end()) return it->second;
  Store s;
  s.path = Root() + "/dlnames-" + std::to_string(size);
  NUVDLNameTable table;
  struct Node { NUVUnicodeString name; int depth; };
  std::deque<Node> queue;
  std::map<int, NUVUnicodeString> byDepth;
  auto add = [&](const NUVUnicodeString& parent, int depth) {
    NUVUnicodeString name = NUVUnicodeString("DL") + NUVUnicodeString().BuildFromNum(static_cast<int>(s.names.size()));
    NUVDLNameDefinition d;
    d.name = name;
    d.unixFolder = NUVUnicodeString((Root() + "/folders/").c_str()) + name;
    d.windowsFolder = NUVUnicodeString("C:\\bench\\") + name;
    d.parent = parent;
    table.Put(d);
    s.names.push_back(name);
    queue.push_back({name, depth});
    byDepth.emplace(depth, name);
  };
  for (int r = 0; r < 4 && static_cast<int>(s.names.size()) < size; ++r) add(NUVUnicodeString(), 0);
  while (!queue.empty() && static_cast<int>(s.names.size()) < size) {
    Node n = queue.front();
    queue.pop_front();
    if (n.depth >= 7) continue;
    for (int k = 0; k < 3 && static_cast<int>(s.names.size()) < size; ++k) add(n.name, n.depth + 1);
  }
  s.middle = byDepth.count(4) ? byDepth[4] : byDepth.begin()->second;
  s.deep = byDepth.rbegin()->second;
  if (FAILED(NUVSafeWriteFile(s.path, NUVDLNameFormatStore(table)))) std::abort();
  return stores.emplace(size, std::move(s)).first->second;
}

const Store& Use(benchmark::State& state) {
  const Store& s = StoreOf(static_cast<int>(state.range(0)));
  ::setenv("NUV_DLNAME_STORE", s.path.c_str(), 1);
  ::usleep(60000);  // past the time in which a just-written store is read again at every call
  unsigned int count = 0;
  NUVUnicodeString** names = nullptr;
  NUVOwnedStrings owned(count, names);
  if (FAILED(NUVGetDLNameList(nullptr, nullptr, count, names)) || count != s.names.size()) std::abort();
  return s;
}

void SubList(benchmark::State& state) {
  const Store& s = Use(state);
  for (auto _ : state) {
    unsigned int count = 0;
    NUVUnicodeString** names = nullptr;
    NUVOwnedStrings owned(count, names);
    benchmark::DoNotOptimize(NUVGetDLNameSubList(&s.middle, count, names));
  }
}

void ParentQuery(benchmark::State& state) {
  const Store& s = Use(state);
  for (auto _ : state) {
    NUVOwnedString u, w, p;
    benchmark::DoNotOptimize(NUVGetDLNameMultiEx(s.deep, u.Out(), w.Out(), p.Out()));
  }
}

void FolderResolution(benchmark::State& state) {
  const Store& s = Use(state);
  for (auto _ : state) {
    NUVOwnedString path, text;
    benchmark::DoNotOptimize(NUVGetDLNameExp(s.deep, path.Out(), text.Out(), 0));
  }
}

void RedefinitionWrittenThrough(benchmark::State& state) {
  const Store& s = Use(state);
  NUVOwnedString u, w, p;
  if (FAILED(NUVGetDLNameMultiEx(s.deep, u.Out(), w.Out(), p.Out()))) std::abort();
  const NUVUnicodeString folders[2] = {*u.Get() + "-a", *u.Get() + "-b"};
  int i = 0;
  for (auto _ : state) {
    if (FAILED(NUVSetDLNameMultiEx(s.deep, folders[i++ & 1], *w.Get(), p.Get()))) std::abort();
  }
}

#define NUV_REGISTRY_BENCH(fn) BENCHMARK(fn)->Arg(100)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true)
NUV_REGISTRY_BENCH(SubList);
NUV_REGISTRY_BENCH(ParentQuery);
NUV_REGISTRY_BENCH(FolderResolution);
NUV_REGISTRY_BENCH(RedefinitionWrittenThrough)->MinTime(0.2);

// The definitions of a store of size DLNames as an import file, in creation order (parents first).
const std::string& ImportFileOf(int size) {
  static std::map<int, std::string> files;
  auto it = files.find(size);
  if (it != files.end()) return it->second;
  const Store& s = StoreOf(size);
  std::string text = std::string(NUVDLNameExportHeader) + "\n";
  for (const auto& name : s.names) {
    NUVDLNameDefinition d;
    NUVOwnedString u, w, p;
    ::setenv("NUV_DLNAME_STORE", s.path.c_str(), 1);
    if (FAILED(NUVGetDLNameMultiEx(name, u.Out(), w.Out(), p.Out()))) std::abort();
    d.name = name;
    d.unixFolder = *u.Get();
    d.windowsFolder = *w.Get();
    d.parent = *p.Get();
    text += NUVDLNameFormatLine(d, 'V') + "\n";
  }
  const std::string path = Root() + "/import-" + std::to_string(size);
  if (FAILED(NUVSafeWriteFile(path, text))) std::abort();
  return files.emplace(size, path).first->second;
}

// The folder of a medium the fills are measured on: 0 the disk (NUV_BENCH_DISK_DIR, else the folder
// of TMPDIR), 1 tmpfs (/dev/shm); empty when the machine has no such folder.
constexpr long kTmpfsMagic = 0x01021994;
const std::string& MediumRoot(int medium) {
  static std::map<int, std::string> roots;
  auto it = roots.find(medium);
  if (it != roots.end()) return it->second;
  std::string base;
  if (medium == 0) {
    const char* disk = std::getenv("NUV_BENCH_DISK_DIR");
    base = disk && *disk ? disk : std::filesystem::temp_directory_path().string();
  } else {
    base = "/dev/shm";
  }
  struct statfs fs {};
  std::string root;
  if (::statfs(base.c_str(), &fs) == 0 && ((fs.f_type == kTmpfsMagic) == (medium == 1))) {
    std::string templ = base + "/nuvregfill-XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) root = buf.data();
  }
  return roots.emplace(medium, root).first->second;
}
const char* MediumName(int medium) { return medium == 0 ? "disk" : "tmpfs"; }

HRESULT ImportAll(const std::string& file) {
  unsigned int fd = 0;
  if (FAILED(NUVFOpen(NUVUnicodeString(file.c_str()), "r", fd))) return E_FAIL;
  NUVUnicodeString* names = nullptr;
  int* statuses = nullptr;
  unsigned int count = 0;
  NUVOwnedStringValues ownedNames(names);
  NUVOwnedInts ownedStatuses(statuses);
  HRESULT h = NUVSysImportDLNames('a', 16, fd, 0, names, statuses, count);
  NUVFClose(fd);
  for (unsigned int i = 0; SUCCEEDED(h) && i < count; ++i)
    if (statuses[i] != 0) h = E_FAIL;
  return h;
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Points the registry at a new, empty store on the medium.
void UseEmptyStore(int medium) {
  static int serial = 0;
  ::setenv("NUV_DLNAME_STORE", (MediumRoot(medium) + "/filled-" + std::to_string(serial++)).c_str(), 1);
}

// The three ways of filling, each timed whole in ms: the definitions imported in one call, defined
// one change at a time, and the floor (count appends of a journal change's size to a new file, each
// flushed with fdatasync before the next, as a plain C loop).
double FillByImport(int medium, const std::string& file) {
  UseEmptyStore(medium);
  const double start = NowMs();
  if (FAILED(ImportAll(file))) std::abort();
  return NowMs() - start;
}

double FillOneByOne(int medium, const std::vector<NUVDLNameDefinition>& all) {
  UseEmptyStore(medium);
  const double start = NowMs();
  for (const auto& d : all)
    if (FAILED(NUVSetDLNameMultiEx(d.name, d.unixFolder, d.windowsFolder, d.parent.IsEmpty() ? nullptr : &d.parent)))
      std::abort();
  return NowMs() - start;
}

double FlushFloor(int medium, int count) {
  static int serial = 0;
  char record[101];
  std::memset(record, 'x', sizeof record);
  record[sizeof record - 1] = '\n';
  const std::string path = MediumRoot(medium) + "/floor-" + std::to_string(serial++);
  const double start = NowMs();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (int i = 0; i < count; ++i)
    if (::write(fd, record, sizeof record) != static_cast<ssize_t>(sizeof record) || ::fdatasync(fd) != 0) std::abort();
  ::close(fd);
  return NowMs() - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The fills of 10,000 definitions on each medium the machine has, their runs interleaved (a change
// of the machine's load weighs on all three alike), with the medians and the targets: on disk the
// changes one by one against the floor, on tmpfs against the import.
void CompareFills(int rounds) {
  constexpr int size = 10000;
  const std::string& file = ImportFileOf(size);
  const Store& s = StoreOf(size);
  std::vector<NUVDLNameDefinition> all;
  ::setenv("NUV_DLNAME_STORE", s.path.c_str(), 1);
  for (const auto& name : s.names) {
    NUVOwnedString u, w, p;
    if (FAILED(NUVGetDLNameMultiEx(name, u.Out(), w.Out(), p.Out()))) std::abort();
    all.push_back({name, *u.Get(), *w.Get(), *p.Get(), 'V'});
  }
  std::printf("\n%-44s %12s %12s %8s  %s\n", "10000 definitions one by one, interleaved", "one by one", "against",
              "ratio", "target");
  for (int medium = 0; medium < 2; ++medium) {
    const std::string m = MediumName(medium);
    if (MediumRoot(medium).empty()) {
      std::printf("(no %s folder: not measured)\n", m.c_str());
      continue;
    }
    FillByImport(medium, file);  // the folders exist from here on, for every way of filling
    std::vector<double> one, batch, floor;
    for (int r = 0; r < rounds; ++r) {
      for (int k = 0; k < 3; ++k) {  // the order turns every round
        switch ((r + k) % 3) {
          case 0: one.push_back(FillOneByOne(medium, all)); break;
          case 1: batch.push_back(FillByImport(medium, file)); break;
          default: floor.push_back(FlushFloor(medium, size)); break;
        }
      }
    }
    const double o = Median(one), b = Median(batch), f = Median(floor);
    std::printf("%-44s %9.1f ms %9.1f ms %8.2f  %s\n", ("imported at once, " + m).c_str(), o, b, o / b,
                medium == 1 ? "at most 3" : "");
    std::printf("%-44s %9.1f ms %9.1f ms %8.2f  %s\n", ("floor: append + fdatasync in C, " + m).c_str(), o, f, o / f,
                medium == 0 ? "at most 1.1" : "");
    std::printf("%-44s %9.1f us\n", ("a change, " + m).c_str(), o * 1000 / size);
    if (medium == 0) NUVBenchTarget("10000 changes one by one on disk vs append + fdatasync in C", o / f, "ratio", "<=", 1.1);
    else NUVBenchTarget("10000 changes one by one on tmpfs vs imported at once", o / b, "ratio", "<=", 3);
  }
}

// Keeps the medians, by operation and store size, for the ratio table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.aggregate_name != "median") continue;
      std::string name = r.run_name.function_name;
      int size = std::atoi(r.run_name.args.c_str());
      medians[name][size] = r.GetAdjustedRealTime();
      unit = benchmark::GetTimeUnitString(r.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::map<int, double>> medians;
  std::string unit;
};

}  // namespace

int main(int argc, char** argv) {
  // The fills are no benchmark of the library's (their runs are interleaved): a filter that does not
  // name them leaves them out.
  bool fills = true;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_filter=", 0) == 0) fills = std::string(argv[i]).find("Fill") != std::string::npos;
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-28s %14s %14s %8s\n", "median per operation", "100 DLNames", "10000 DLNames", "ratio");
  for (const auto& [name, bySize] : reporter.medians) {
    auto small = bySize.find(100), large = bySize.find(10000);
    if (small == bySize.end() || large == bySize.end()) continue;
    std::printf("%-28s %11.1f %-2s %11.1f %-2s %8.2f\n", name.c_str(), small->second, reporter.unit.c_str(),
                large->second, reporter.unit.c_str(), large->second / small->second);
  }
  // The fills, unless a filter leaves them out.
  const char* rounds = std::getenv("NUV_BENCH_FILL_ROUNDS");
  if (fills) CompareFills(rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 5);
  benchmark::Shutdown();
  std::filesystem::remove_all(Root());
  for (int medium = 0; medium < 2; ++medium)
    if (!MediumRoot(medium).empty()) std::filesystem::remove_all(MediumRoot(medium));
  return 0;
}
