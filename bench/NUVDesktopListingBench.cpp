// NUVDesktopListingBench.cpp
// The DLName file dialog listing a folder of 100,000 files on the desktop, from reading the folder to
// the first painted picture of its window, against the same listing without any window (the
// toolkit's rows only), in the same run. The table at the end gives the medians and the ratio
// (target: at most 1.3) and against the floor of any listing in name order, the folder's names read
// and sorted by name (target: at most 2 times that), and the time to scroll the desktop list of those files page by page to its
// end, each page painted (target: under 50 ms a page). The windows are painted on Qt's offscreen platform unless a display was
// chosen with QT_QPA_PLATFORM.
//
// The folder is generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_DESKTOP_BENCH_WORKSPACE=FOLDER it is generated there once, kept, and used again by later runs.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTreeView>
#include <QWidget>

#include "NUVApplication.h"
#include "NUVBenchSupport.h"
#include "NUVDLNameRegistry.h"
#include "NUVDesktopFrontEnd.h"
#include "NUVFiles.h"
#include "NUVFmuDLNameDialogBox.h"
#include "NUVMngtMultiList.h"

namespace {

constexpr int kFiles = 100000;

// Pages of the last scroll through the desktop list, for the table.
int scrolledPages = 0;

bool Generate(NUVBenchWorkspace& w) {
  if (!w.Open("NUV_DESKTOP_BENCH_WORKSPACE", "nuvdesktopbench", "big")) return false;
  if (w.Complete()) return true;
  std::filesystem::create_directories(w.folder);
  if (FAILED(NUVSetDLNameMultiEx("BIG", w.folder.c_str(), "W:\\big", nullptr))) return false;
  NUVBenchPick pick(17);
  for (int f = 0; f < kFiles; ++f) {
    const std::string name = std::string(NUVBenchFileStems[pick(std::size(NUVBenchFileStems))]) + "_" +
                             std::to_string(f) + "." + NUVBenchFileExtensions[pick(std::size(NUVBenchFileExtensions))];
    if (!NUVBenchWriteFile(w.folder + "/" + name, pick(2048))) return false;
  }
  w.MarkComplete();
  return true;
}

// One listing of the shown dialog: ListFolder through to the rows of the new file list and the end of
// its event (the list it replaced destroyed), then, with a desktop, its window painted once.
void Listing(benchmark::State& state, bool onDesktop) {
  std::unique_ptr<NUVDesktopFrontEnd> front = onDesktop ? std::make_unique<NUVDesktopFrontEnd>() : nullptr;
  NUVDesktopFrontEnd* desktop = front.get();
  NUVFmuDLNameDialogBox* dialog = nullptr;
  auto open = [&dialog] {
    dialog = new NUVFmuDLNameDialogBox(nullptr, "FileDialog", 0, nullptr);
    dialog->SetVisibility(2);
  };
  if (desktop) desktop->Act(nullptr, open);  // the desktop mirrors it as the event ends
  else open();
  dialog->SetDirectory("BIG");
  // The listing the dialog asked for when it was shown runs before the timed ones.
  NUVApplication* application = NUVApplication::MainApplication();
  for (int i = 0; i < 100 && application->GetSubscriberCount(NUVApplication::IdleEvent) > 0; ++i) {
    if (desktop) QApplication::processEvents();
    else application->FireIdleNotification();
  }
  int rows = 0;
  for (auto _ : state) {
    if (desktop) {
      desktop->Act(dialog, [dialog] { dialog->ListFolder(); });
      QApplication::processEvents();
      benchmark::DoNotOptimize(desktop->MirrorOf(dialog)->grab().toImage().width());
    } else {
      // As the end of the event does: the list the listing replaced goes, the new one is announced.
      dialog->ListFolder();
      application->ProcessDelayedDestructions();
      NUVDialog::AnnounceNewWidgets();
    }
    rows = dialog->GetFileList() ? dialog->GetFileList()->GetLineCount() : 0;
  }
  if (rows != kFiles) state.SkipWithError("the list does not show every file");
  state.counters["rows"] = rows;
  delete dialog;
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
}

// The desktop list of the listed folder scrolled from its top to its end, one page at a time, the
// window painted after each page.
void Scrolling(benchmark::State& state) {
  NUVDesktopFrontEnd desktop;
  NUVFmuDLNameDialogBox* dialog = nullptr;
  desktop.Act(nullptr, [&dialog] {
    dialog = new NUVFmuDLNameDialogBox(nullptr, "FileDialog", 0, nullptr);
    dialog->SetVisibility(2);
  });
  dialog->SetDirectory("BIG");
  NUVApplication* application = NUVApplication::MainApplication();
  for (int i = 0; i < 100 && application->GetSubscriberCount(NUVApplication::IdleEvent) > 0; ++i)
    QApplication::processEvents();
  desktop.Act(dialog, [dialog] { dialog->ListFolder(); });
  QApplication::processEvents();
  QWidget* window = desktop.MirrorOf(dialog);
  // The list the listing made (the one it replaced may still wait for its deletion).
  QTreeView* view = nullptr;
  if (window)
    for (QTreeView* candidate : window->findChildren<QTreeView*>())
      if (candidate->isVisible() && candidate->model() && candidate->model()->rowCount() == kFiles) view = candidate;
  if (!view) {
    state.SkipWithError("the desktop list does not show every file");
  } else {
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
      bar->setValue(0);
      int pages = 0;
      while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(window->grab().toImage().width());
        ++pages;
      }
      scrolledPages = pages;
    }
    state.counters["pages"] = scrolledPages;
  }
  delete dialog;
  application->ProcessDelayedDestructions();
}

// The floor of a listing in name order: the folder's names read and sorted, nothing more.
void NamesAndSort(benchmark::State& state) {
  const NUVUnicodeString folder = NUVUnicodeString::FromUtf8(NUVBenchWorkspace::Shared().folder);
  std::size_t count = 0;
  for (auto _ : state) {
    NUVDirectory* directory = nullptr;
    if (FAILED(NUVOpenDirectory(folder, directory))) {
      state.SkipWithError("the folder cannot be opened");
      return;
    }
    std::vector<NUVUnicodeString> names;
    NUVUnicodeString name;
    int end = 0;
    while (SUCCEEDED(NUVReadDirectoryName(directory, name, end)) && end == 0) names.push_back(name);
    NUVCloseDirectory(directory);
    std::sort(names.begin(), names.end());
    count = names.size();
    benchmark::DoNotOptimize(names.data());
  }
  if (count < static_cast<std::size_t>(kFiles)) state.SkipWithError("the folder does not hold every file");
}

void Headless(benchmark::State& state) { Listing(state, false); }
void Desktop(benchmark::State& state) { Listing(state, true); }

void PrintTable(const NUVBenchMedianReporter& medians) {
  const double* desktop = medians.Value("Listing/Desktop");
  const double* headless = medians.Value("Listing/Headless");
  if (desktop && headless) {
    std::printf("\n%-10s %16s %16s %8s  (target: ratio <= 1.3)\n", "files", "desktop ms", "headless ms", "ratio");
    std::printf("%-10d %16.1f %16.1f %8.2f\n", kFiles, *desktop, *headless, *desktop / *headless);
    NUVBenchTarget("desktop listing against the headless one", *desktop / *headless, "ratio", "<=", 1.3);
  }
  const double* floor = medians.Value("Floor/NamesAndSort");
  if (desktop && floor) {
    std::printf("\n%-10s %16s %16s %8s  (target: ratio <= 2)\n", "files", "desktop ms", "names+sort ms", "ratio");
    std::printf("%-10d %16.1f %16.1f %8.2f\n", kFiles, *desktop, *floor, *desktop / *floor);
    NUVBenchTarget("desktop listing to its first picture against names read + sorted", *desktop / *floor, "ratio", "<=",
                   2);
  }
  const double* scrolling = medians.Value("Scrolling/Desktop");
  if (scrolling && scrolledPages > 0) {
    std::printf("\n%-10s %16s %16s  (target: under 50 ms a page)\n%-10d %16d %16.2f\n", "files", "pages",
                "ms a page", kFiles, scrolledPages, *scrolling / scrolledPages);
    NUVBenchTarget("desktop list scrolled, a page painted", *scrolling / scrolledPages, "ms", "<", 50);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  std::printf("generating a folder of %d files...\n", kFiles);
  std::fflush(stdout);
  NUVBenchWorkspace& workspace = NUVBenchWorkspace::Shared();
  if (!Generate(workspace)) {
    std::fprintf(stderr, "NUVDesktopListingBench: the folder cannot be generated\n");
    return 1;
  }
  benchmark::RegisterBenchmark("Listing/Headless", Headless)
      ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  benchmark::RegisterBenchmark("Floor/NamesAndSort", NamesAndSort)
      ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  benchmark::RegisterBenchmark("Listing/Desktop", Desktop)
      ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  benchmark::RegisterBenchmark("Scrolling/Desktop", Scrolling)
      ->Unit(benchmark::kMillisecond)->Repetitions(3)->Iterations(1);
  NUVBenchMedianReporter reporter;
  const int status = NUVBenchRun(argc, argv, reporter, PrintTable);
  workspace.Remove();
  return status;
}
