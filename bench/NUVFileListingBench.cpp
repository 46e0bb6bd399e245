// NUVFileListingBench.cpp
// The DLName file dialog listing a folder of 100,000 files, from reading the folder to the filled
// file list (details view, sorted by name), against ls -l of the same folder in the same run. The
// table at the end gives the medians and the ratio (target: at most 1.5).
//
// The folder is generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_LISTING_BENCH_WORKSPACE=FOLDER it is generated there once, kept, and used again by later runs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "NUVApplication.h"
#include "NUVBenchSupport.h"
#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVMngtMultiList.h"

namespace {

constexpr int kFiles = 100000;

bool Generate(NUVBenchWorkspace& w) {
  if (!w.Open("NUV_LISTING_BENCH_WORKSPACE", "nuvlistingbench", "big")) return false;
  if (w.Complete()) return true;
  std::filesystem::create_directories(w.folder);
  if (FAILED(NUVSetDLNameMultiEx("BIG", w.folder.c_str(), "W:\\big", nullptr))) return false;

  NUVBenchPick pick(11);
  const auto& stems = NUVBenchFileStems;
  const auto& extensions = NUVBenchFileExtensions;
  for (int f = 0; f < kFiles; ++f) {
    const std::string path = w.folder + "/" + stems[pick(std::size(stems))] + "_" + std::to_string(pick(1000000)) +
                             "_" + std::to_string(f) + "." + extensions[pick(std::size(extensions))];
    if (!NUVBenchWriteFile(path, pick(4096))) return false;
  }
  w.MarkComplete();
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
  NUVBenchReadCommand(state, "ls -l " + NUVBenchQuoted(NUVBenchWorkspace::Shared().folder), "ls cannot be run");
}

void PrintTable(const NUVBenchMedianReporter& medians) {
  const double* dialog = medians.Value("Listing/Dialog");
  const double* ls = medians.Value("Listing/ls-l");
  if (!dialog || !ls) return;
  std::printf("\n%-10s %14s %14s %8s  (target: ratio <= 1.5)\n", "files", "dialog ms", "ls -l ms", "ratio");
  std::printf("%-10d %14.1f %14.1f %8.2f\n", kFiles, *dialog, *ls, *dialog / *ls);
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("generating a folder of %d files...\n", kFiles);
  std::fflush(stdout);
  NUVBenchWorkspace& workspace = NUVBenchWorkspace::Shared();
  if (!Generate(workspace)) {
    std::fprintf(stderr, "NUVFileListingBench: the folder cannot be generated\n");
    return 1;
  }
  benchmark::RegisterBenchmark("Listing/Dialog", DialogListing)
      ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  benchmark::RegisterBenchmark("Listing/ls-l", Ls)->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  NUVBenchMedianReporter reporter;
  const int status = NUVBenchRun(argc, argv, reporter, PrintTable);
  workspace.Remove();
  return status;
}
