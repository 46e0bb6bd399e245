// NUVSearchBench.cpp
// The search dialog's search over a generated workspace of 1,000 DLNames (up to 6 levels deep) whose
// folders hold 200,000 files, from the root DLNames with sub-DLNames included, against find over the
// same folders with the same -name pattern printing size, time and path, in the same run. The table
// at the end gives the medians and the ratio (target: at most 1.5).
//
// The workspace is generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_SEARCH_BENCH_WORKSPACE=FOLDER it is generated there once, kept, and used again by later runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVDLNameStore.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgEditor.h"
#include "NUVDlgMultiList.h"
#include "NUVDlgPushButton.h"
#include "NUVFmuDLNameSearch.h"

namespace {

constexpr int kDLNames = 1000;
constexpr int kFiles = 200000;
constexpr int kMaxDepth = 6;   // a root is at depth 1

struct Workspace {
  std::string home;
  std::string folders;   // every DLName folder is below this one
  bool keep = false;
};

Workspace& TheWorkspace() {
  static Workspace w;
  return w;
}

// The DLName tree (written straight into the store file) and its folders and files.
bool Generate(Workspace& w) {
  if (const char* kept = std::getenv("NUV_SEARCH_BENCH_WORKSPACE"); kept && *kept) {
    w.home = kept;
    w.keep = true;
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/nuvsearchbench-XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return false;
    w.home = buffer.data();
  }
  w.folders = w.home + "/folders";
  ::setenv("NUV_HOME", w.home.c_str(), 1);
  ::setenv("NUV_DLNAME_STORE", (w.home + "/dlnames").c_str(), 1);
  if (w.keep && std::filesystem::exists(w.home + "/complete")) return true;
  std::filesystem::create_directories(w.home);

  std::mt19937 rng(7);
  auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  struct Node {
    std::string name, parent, folder;
    int depth;
  };
  std::vector<Node> nodes;
  const char* words[] = {"PROJ", "LIB", "ENGINE", "BODY", "PART", "DRW", "DOC", "TEST"};
  for (int i = 0; i < kDLNames; ++i) {
    Node n;
    n.name = std::string(words[pick(std::size(words))]) + "_" + std::to_string(i);
    if (i < 10) {
      n.depth = 1;
      n.folder = w.folders + "/" + n.name;
    } else {
      const Node* parent = nullptr;
      do parent = &nodes[pick(nodes.size())];
      while (parent->depth >= kMaxDepth);
      n.parent = parent->name;
      n.depth = parent->depth + 1;
      n.folder = parent->folder + "/" + n.name;
    }
    nodes.push_back(n);
  }
  NUVDLNameTable table;
  for (const Node& n : nodes) {
    std::filesystem::create_directories(n.folder);
    table.Put({n.name.c_str(), n.folder.c_str(), ("W:" + n.name).c_str(), n.parent.c_str(), 'V'});
  }
  FILE* store = std::fopen((w.home + "/dlnames").c_str(), "w");
  if (!store) return false;
  const std::string text = NUVDLNameFormatStore(table);
  std::fwrite(text.data(), 1, text.size(), store);
  std::fclose(store);

  const char* stems[] = {"part", "drawing", "assembly", "report", "notes", "bracket", "housing", "Shaft"};
  const char* extensions[] = {"txt", "prt", "asm", "drw", "doc", "TXT", "csv", "stp"};
  for (int f = 0; f < kFiles; ++f) {
    const Node& n = nodes[static_cast<std::size_t>(f) % nodes.size()];
    const std::string path = n.folder + "/" + stems[pick(std::size(stems))] + "_" + std::to_string(f) + "." +
                             extensions[pick(std::size(extensions))];
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string content(pick(4096), 'x');
    if (::write(fd, content.data(), content.size()) < 0) { ::close(fd); return false; }
    ::close(fd);
  }
  if (w.keep) std::fclose(std::fopen((w.home + "/complete").c_str(), "w"));
  return true;
}

// The search dialog as the file dialog opens it, searching from the root DLNames with sub-DLNames,
// case-sensitive as find -name is.
void DialogSearch(benchmark::State& state, const char* pattern) {
  auto* search = new NUVFmuDLNameSearch(nullptr, "Search", NUVFmuDLNameSearch::DLNamesAndFilesMode);
  search->SetSearchString(pattern);
  for (const auto& [key, on] : {std::pair{"DLNameOnly", false}, {"SubDLName", true}, {"CaseSensitif", true},
                                {"RootDLName", true}})
    search->FindAs<NUVDlgCheckButton>(key)->SetState(on ? NUVDlgCheckButton::On : NUVDlgCheckButton::Off, 0);
  search->SetSearchPath("");
  auto* button = search->FindAs<NUVDlgPushButton>("Pb");
  int rows = 0;
  for (auto _ : state) {
    button->UserPress();
    rows = search->GetShownRecordCount();
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * rows);
  delete search;
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
}

std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// find over the same folders, its output read as a user's pipe would read it.
void Find(benchmark::State& state, const char* pattern) {
  const std::string command =
      "find " + Quoted(TheWorkspace().folders) + " -name " + Quoted(pattern) + " -printf '%s %T@ %p\\n'";
  long lines = 0;
  for (auto _ : state) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("find cannot be run");
      return;
    }
    char buffer[1 << 16];
    lines = 0;
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      for (std::size_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
    ::pclose(pipe);
  }
  state.counters["rows"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}

// Prints the runs as usual and keeps each benchmark's median time for the comparison table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.run_name.function_name;
      if (aggregate || !medians_.count(name)) times_[name] = r.GetAdjustedRealTime();
      if (aggregate) medians_[name] = true;
    }
  }
  void PrintTable() const {
    std::printf("\n%-12s %14s %14s %8s  (target: ratio <= 1.5)\n", "pattern", "search ms", "find ms", "ratio");
    for (const auto& [name, time] : times_) {
      const std::size_t at = name.find("/Dialog/");
      if (at == std::string::npos) continue;
      std::string other = name;
      other.replace(at, 8, "/find/");
      auto it = times_.find(other);
      if (it == times_.end()) continue;
      std::printf("%-12s %14.1f %14.1f %8.2f\n", name.substr(at + 8).c_str(), time, it->second, time / it->second);
    }
  }

private:
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::printf("generating %d DLNames and %d files...\n", kDLNames, kFiles);
  std::fflush(stdout);
  if (!Generate(TheWorkspace())) {
    std::fprintf(stderr, "NUVSearchBench: the workspace cannot be generated\n");
    return 1;
  }
  for (const char* pattern : {"*", "*.txt"}) {
    benchmark::RegisterBenchmark((std::string("Search/Dialog/") + pattern).c_str(), DialogSearch, pattern)
        ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
    benchmark::RegisterBenchmark((std::string("Search/find/") + pattern).c_str(), Find, pattern)
        ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  int status = 0;
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) status = 1;
  if (!status) {
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
  }
  benchmark::Shutdown();
  std::error_code ec;
  if (!TheWorkspace().keep) std::filesystem::remove_all(TheWorkspace().home, ec);
  return status;
}
