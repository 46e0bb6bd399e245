// NUVFolderReadWorkerBench.cpp
// The DLName file dialog listing a folder of 100,000 files (details view, sorted by name) with the
// folder read by a worker while the caller keeps the front end alive, against the same listing read
// on the caller's thread, in the same run. The table at the end gives the medians and their ratio
// (target: at most 1.05).
//
// The folder is generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_WORKER_BENCH_WORKSPACE=FOLDER it is generated there once, kept, and used again by later runs.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "NUVApplication.h"
#include "NUVBenchSupport.h"
#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVMngtMultiList.h"
#include "NUVProgress.h"

namespace {

constexpr int kFiles = 100000;
constexpr const char* kDLName = "BIG";

bool Generate(NUVBenchWorkspace& w) {
  if (!w.Open("NUV_WORKER_BENCH_WORKSPACE", "nuvworkerbench", "folders")) return false;
  if (w.Complete()) return true;
  const std::string folder = w.folder + "/" + kDLName;
  std::filesystem::create_directories(folder);
  if (FAILED(NUVSetDLNameMultiEx(kDLName, folder.c_str(), "W:\\big", nullptr))) return false;
  NUVBenchPick pick(7);
  const auto& stems = NUVBenchFileStems;
  const auto& extensions = NUVBenchFileExtensions;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = folder + "/" + stems[pick(std::size(stems))] + "_" + std::to_string(i) + "." +
                             extensions[pick(std::size(extensions))];
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0) return false;
    ::close(fd);
  }
  w.MarkComplete();
  return true;
}

// Does nothing but be there: the worker's caller calls it as it would a front end's.
void KeepAlive(const NUVFolderReadProgress&) {}

// One listing per iteration, the folder read in a worker or on the caller's thread.
void DialogListing(benchmark::State& state, bool inWorker) {
  const bool before = NUVSetFolderReadWorker(inWorker);
  const NUVFolderReadKeepAlive previous = NUVSetFolderReadKeepAlive(&KeepAlive);
  auto* dialog = new NUVFmuDLNameDialogBox(nullptr, "FileDialog", 0, nullptr);
  dialog->SetVisibility(2);
  dialog->SetDirectory(kDLName);
  int rows = 0;
  for (auto _ : state) {
    dialog->ListFolder();
    rows = dialog->GetFileList() ? dialog->GetFileList()->GetLineCount() : 0;
    state.PauseTiming();
    NUVApplication::MainApplication()->ProcessDelayedDestructions();
    state.ResumeTiming();
  }
  if (rows != kFiles) state.SkipWithError("the list does not show every file");
  state.counters["rows"] = rows;
  delete dialog;
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  NUVSetFolderReadKeepAlive(previous);
  NUVSetFolderReadWorker(before);
}

void PrintTable(const NUVBenchMedianReporter& medians) {
  const double* worker = medians.Value("Listing/Worker");
  const double* caller = medians.Value("Listing/CallersThread");
  if (!worker || !caller) return;
  std::printf("\n%-10s %12s %18s %8s  (target: ratio <= 1.05)\n", "files", "worker ms", "caller's thread ms",
              "ratio");
  std::printf("%-10d %12.1f %18.1f %8.3f\n", kFiles, *worker, *caller, *worker / *caller);
  NUVBenchTarget("folder read in a worker against the caller's thread", *worker / *caller, "ratio", "<=", 1.05);
}

}  // namespace

int main(int argc, char** argv) {
  NUVBenchWorkspace& workspace = NUVBenchWorkspace::Shared();
  std::printf("generating a folder of %d files...\n", kFiles);
  std::fflush(stdout);
  if (!Generate(workspace)) {
    std::fprintf(stderr, "NUVFolderReadWorkerBench: the folder cannot be generated\n");
    return 1;
  }
  benchmark::RegisterBenchmark("Listing/CallersThread", DialogListing, false)
      ->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
  benchmark::RegisterBenchmark("Listing/Worker", DialogListing, true)
      ->Unit(benchmark::kMillisecond)->Repetitions(7)->Iterations(1);
  NUVBenchMedianReporter reporter;
  const int status = NUVBenchRun(argc, argv, reporter, PrintTable);
  workspace.Remove();
  return status;
}
