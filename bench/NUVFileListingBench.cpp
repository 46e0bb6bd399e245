// NUVFileListingBench.cpp
// The DLName file dialog listing a folder of 100,000 files, from reading the folder to the filled
// file list (details view, sorted by name), against ls -l of the same folder in the same run. The
// table at the end gives the medians and the ratio (target: at most 1.5).
//
// The folder is generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_LISTING_BENCH_WORKSPACE=FOLDER it is generated there once, kept, and used again by later runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVMngtMultiList.h"

namespace {

constexpr int kFiles = 100000;

struct Workspace {
  std::string home;
  std::string folder;  // the DLName's folder
  bool keep = false;
};

Workspace& TheWorkspace() {
  static Workspace w;
  return w;
}

bool Generate(Workspace& w) {
  if (const char* kept = std::getenv("NUV_LISTING_BENCH_WORKSPACE"); kept && *kept) {
    w.home = kept;
    w.keep = true;
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/nuvlistingbench-XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return false;
    w.home = buffer.data();
  }
  w.folder = w.home + "/big";
  ::setenv("NUV_HOME", w.home.c_str(), 1);
  ::setenv("NUV_DLNAME_STORE", (w.home + "/dlnames").c_str(), 1);
  if (w.keep && std::filesystem::exists(w.home + "/complete")) return true;
  std::filesystem::create_directories(w.folder);
  if (FAILED(NUVSetDLNameMultiEx("BIG", w.folder.c_str(), "W:\\big", nullptr))) return false;

  std::mt19937 rng(11);
  auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const char* stems[] = {"part", "drawing", "assembly", "report", "notes", "bracket", "housing", "Shaft"};
  const char* extensions[] = {"txt", "prt", "asm", "drw", "doc", "TXT", "csv", "stp"};
  for (int f = 0; f < kFiles; ++f) {
    const std::string path = w.folder + "/" + stems[pick(std::size(stems))] + "_" + std::to_string(pick(1000000)) +
                             "_" + std::to_string(f) + "." + extensions[pick(std::size(extensions))];
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string content(pick(4096), 'x');
    if (::write(fd, content.data(), content.size()) < 0) {
      ::close(fd);
      return false;
    }
    ::close(fd);
  }
  if (w.keep) std::fclose(std::fopen((w.home + "/complete").c_str(), "w"));
  return true;
}

// The File Selection dialog on the DLName, in the details view, with the type "All Files (*.*)":
// each iteration is one listing, ListFolder through to the rows of the new file list.
void DialogListing(benchmark::State& state) {
  auto* dialog = new NUVFmuDLNameDialogBox(nullptr, "FileDialog", 0, nullptr);
  dialog->SetVisibility(2);
  dialog->SetDirectory("BIG");
  int rows = 0;
  for (auto _ : state) {
    dialog->ListFolder();
    rows = dialog->GetFileList() ? dialog->GetFileList()->GetLineCount() : 0;
    state.PauseTiming();
    NUVApplication::MainApplication()->ProcessDelayedDestructions();  // the list the listing replaced
    state.ResumeTiming();
  }
  if (rows != kFiles) state.SkipWithError("the list does not show every file");
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * rows);
  delete dialog;
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
}

// ls -l of the same folder, its output read as a user's pipe would read it.
void Ls(benchmark::State& state) {
  const std::string command = "ls -l '" + TheWorkspace().folder + "'";
  long lines = 0;
  for (auto _ : state) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("ls cannot be run");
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
    auto dialog = times_.find("Listing/Dialog");
    auto ls = times_.find("Listing/ls-l");
    if (dialog == times_.end() || ls == times_.end()) return;
    std::printf("\n%-10s %14s %14s %8s  (target: ratio <= 1.5)\n", "files", "dialog ms", "ls -l ms", "ratio");
    std::printf("%-10d %14.1f %14.1f %8.2f\n", kFiles, dialog->second, ls->second, dialog->second / ls->second);
  }

private:
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  std::printf("generating a folder of %d files...\n", kFiles);
  std::fflush(stdout);
  if (!Generate(TheWorkspace())) {
    std::fprintf(stderr, "NUVFileListingBench: the folder cannot be generated\n");
    return 1;
  }
  benchmark::RegisterBenchmark("Listing/Dialog", DialogListing)
      ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  benchmark::RegisterBenchmark("Listing/ls-l", Ls)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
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
