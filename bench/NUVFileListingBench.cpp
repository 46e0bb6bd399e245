// NUVFileListingBench.cpp
// The DLName file dialog listing a folder of 100,000 files and one of 400,000, from reading the
// folder to the filled file list (details view, sorted by name), against one pass of readdir and
// fstatat over the same folder written here in C, in the same run. The table at the end gives the
// medians, the ratio to the C pass (target: at most 1.5), how the listing grows from 100,000 to
// 400,000 files (target: at most 4.5 times) and the peak memory the listing adds to the empty
// dialog, per file (target: at most 400 bytes), measured in a process of its own.
//
// The folders are generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_LISTING_BENCH_WORKSPACE=FOLDER they are generated there once, kept, and used again by later
// runs. The files are sparse: they have sizes but take no room on disk.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "NUVApplication.h"
#include "NUVBenchSupport.h"
#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVMngtMultiList.h"

namespace {

struct Folder {
  const char* dlname;
  int files;
};
constexpr Folder kFolders[] = {{"BIG", 100000}, {"HUGE", 400000}};

std::string FolderOf(const NUVBenchWorkspace& w, const Folder& f) { return w.folder + "/" + f.dlname; }

// A file of size bytes that takes no room on disk.
bool SparseFile(const std::string& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  return sized;
}

bool Generate(NUVBenchWorkspace& w) {
  if (!w.Open("NUV_LISTING_BENCH_WORKSPACE", "nuvlistingbench", "folders")) return false;
  if (w.Complete()) return true;
  NUVBenchPick pick(11);
  const auto& stems = NUVBenchFileStems;
  const auto& extensions = NUVBenchFileExtensions;
  for (const Folder& f : kFolders) {
    const std::string folder = FolderOf(w, f);
    std::filesystem::create_directories(folder);
    if (FAILED(NUVSetDLNameMultiEx(f.dlname, folder.c_str(), "W:\\big", nullptr))) return false;
    for (int i = 0; i < f.files; ++i) {
      const std::string path = folder + "/" + stems[pick(std::size(stems))] + "_" + std::to_string(pick(1000000)) +
                               "_" + std::to_string(i) + "." + extensions[pick(std::size(extensions))];
      if (!SparseFile(path, pick(100000))) return false;
    }
  }
  w.MarkComplete();
  return true;
}

// The File Selection dialog on the DLName, in the details view, with the type "All Files (*.*)":
// each iteration is one listing, ListFolder through to the rows of the new file list.
void DialogListing(benchmark::State& state, Folder f) {
  auto* dialog = new NUVFmuDLNameDialogBox(nullptr, "FileDialog", 0, nullptr);
  dialog->SetVisibility(2);
  dialog->SetDirectory(f.dlname);
  int rows = 0;
  for (auto _ : state) {
    dialog->ListFolder();
    rows = dialog->GetFileList() ? dialog->GetFileList()->GetLineCount() : 0;
    state.PauseTiming();
    NUVApplication::MainApplication()->ProcessDelayedDestructions();  // the list the listing replaced
    state.ResumeTiming();
  }
  if (rows != f.files) state.SkipWithError("the list does not show every file");
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * rows);
  delete dialog;
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
}

// What a program in C does to list a folder with sizes and times: one readdir pass, one fstatat
// per entry.
void CListing(benchmark::State& state, Folder f) {
  const std::string folder = FolderOf(NUVBenchWorkspace::Shared(), f);
  long files = 0;
  for (auto _ : state) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
      state.SkipWithError("the folder cannot be opened");
      return;
    }
    files = 0;
    unsigned long long total = 0;
    while (const struct dirent* e = ::readdir(dir)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      struct stat st;
      if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0) continue;
      total += static_cast<unsigned long long>(st.st_size) + static_cast<unsigned long long>(st.st_mtime);
      ++files;
    }
    ::closedir(dir);
    benchmark::DoNotOptimize(total);
  }
  state.counters["rows"] = static_cast<double>(files);
  state.SetItemsProcessed(state.iterations() * files);
}

// The peak resident size of this process so far, in bytes (VmHWM).
long PeakResidentBytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kb < 0 ? -1 : kb * 1024;
}

// Run as "--memory-probe DLNAME FILES" in a process of its own: the peak memory one listing adds to
// the empty dialog, per file, written on stdout.
int MemoryProbe(const char* dlname, int files) {
  auto* dialog = new NUVFmuDLNameDialogBox(nullptr, "FileDialog", 0, nullptr);
  dialog->SetVisibility(2);
  dialog->SetDirectory(dlname);
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  const long before = PeakResidentBytes();
  dialog->ListFolder();
  const long after = PeakResidentBytes();
  const int rows = dialog->GetFileList() ? dialog->GetFileList()->GetLineCount() : 0;
  if (before < 0 || after < 0 || rows != files) return 1;
  std::printf("%.1f\n", static_cast<double>(after - before) / files);
  return 0;
}

// Runs the memory probe for f in a new process of this program; negative when it cannot.
double MemoryPerFile(const char* self, const Folder& f) {
  const std::string command =
      NUVBenchQuoted(self) + " --memory-probe " + f.dlname + " " + std::to_string(f.files);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  double bytes = -1;
  if (std::fscanf(pipe, "%lf", &bytes) != 1) bytes = -1;
  return ::pclose(pipe) == 0 ? bytes : -1;
}

double gMemoryPerFile = -1;

void PrintTable(const NUVBenchMedianReporter& medians) {
  std::printf("\n%-10s %14s %20s %8s  (target: ratio <= 1.5)\n", "files", "dialog ms", "readdir+fstatat ms",
              "ratio");
  for (const Folder& f : kFolders) {
    const double* dialog = medians.Value(std::string("Listing/Dialog/") + f.dlname);
    const double* c = medians.Value(std::string("Listing/readdir+fstatat/") + f.dlname);
    if (!dialog || !c) continue;
    std::printf("%-10d %14.1f %20.1f %8.2f\n", f.files, *dialog, *c, *dialog / *c);
    NUVBenchTarget("dialog listing of " + std::to_string(f.files) + " files against readdir+fstatat", *dialog / *c,
                   "ratio", "<=", 1.5);
  }
  const double* small = medians.Value("Listing/Dialog/BIG");
  const double* large = medians.Value("Listing/Dialog/HUGE");
  if (small && large) {
    std::printf("growth from %d to %d files: %.2f times (target: <= 4.5)\n", kFolders[0].files, kFolders[1].files,
                *large / *small);
    NUVBenchTarget("listing growth from " + std::to_string(kFolders[0].files) + " to " +
                       std::to_string(kFolders[1].files) + " files", *large / *small, "times", "<=", 4.5);
  }
  if (gMemoryPerFile >= 0) {
    std::printf("peak memory above the empty dialog: %.0f bytes per file (target: <= 400)\n", gMemoryPerFile);
    NUVBenchTarget("listing's peak memory per file", gMemoryPerFile, "bytes", "<=", 400);
  }
}

}  // namespace

int main(int argc, char** argv) {
  NUVBenchWorkspace& workspace = NUVBenchWorkspace::Shared();
  if (argc == 4 && std::strcmp(argv[1], "--memory-probe") == 0) {
    if (!workspace.Open("NUV_LISTING_BENCH_PROBE_HOME", "nuvlistingprobe", "folders")) return 1;
    return MemoryProbe(argv[2], std::atoi(argv[3]));
  }
  std::printf("generating folders of %d and %d files...\n", kFolders[0].files, kFolders[1].files);
  std::fflush(stdout);
  if (!Generate(workspace)) {
    std::fprintf(stderr, "NUVFileListingBench: the folders cannot be generated\n");
    return 1;
  }
  for (const Folder& f : kFolders) {
    benchmark::RegisterBenchmark((std::string("Listing/Dialog/") + f.dlname).c_str(), DialogListing, f)
        ->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);
    benchmark::RegisterBenchmark((std::string("Listing/readdir+fstatat/") + f.dlname).c_str(), CListing, f)
        ->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);
  }
  // The probe reads the same workspace: its store and folders.
  ::setenv("NUV_LISTING_BENCH_PROBE_HOME", workspace.home.c_str(), 1);
  gMemoryPerFile = MemoryPerFile(argv[0], kFolders[0]);
  NUVBenchMedianReporter reporter;
  const int status = NUVBenchRun(argc, argv, reporter, PrintTable);
  workspace.Remove();
  return status;
}
