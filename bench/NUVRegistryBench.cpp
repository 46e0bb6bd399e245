// The DLName registry at two store sizes, 100 and 10,000 DLNames nested up to 8 levels: a sub-list, a
// parent query, a folder resolution and a redefinition written through to disk. Prints the median of
// each and the ratio of the large store to the small one (lookups must not grow with the store).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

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
  benchmark::Shutdown();
  std::filesystem::remove_all(Root());
  return 0;
}
