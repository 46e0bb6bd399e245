// NUVFileViewBench.cpp
// Sorting the records of a file view: SortRecords on 100,000 records against a plain std::stable_sort
// of the same record pointers with the same comparison. The table at the end gives the ratio per key.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "NUVBenchSupport.h"
#include "NUVFmuDLNameToolsFileView.h"

namespace {

using View = NUVFmuDLNameToolsFileView;
constexpr int kRecords = 100000;

// A view holding the search results of a generated project: some DLNames, mostly files.
View* MakeView() {
  static View* view = [] {
    View* v = nullptr;
    View::CreateView(v);
    const char* stems[] = {"part", "drawing", "assembly", "report", "notes", "bracket", "housing", "shaft"};
    const char* extensions[] = {"txt", "doc", "pdf", "prt", "asm", "png", "csv"};
    NUVBenchPick pick(7);
    for (int i = 0; i < kRecords; ++i) {
      const bool dlname = pick(50) == 0;
      std::string folder = "PROJ/";
      folder += stems[pick(8)];
      folder += std::to_string(pick(40));
      std::string name = dlname ? "DL" : stems[pick(8)];
      name += std::to_string(pick(5000));
      if (!dlname) {
        name += '.';
        name += extensions[pick(7)];
      }
      std::string location = folder;
      location += '/';
      location += name;
      View::AddRecord(v, name.c_str(), location.c_str(), folder.c_str(),
                      dlname ? View::DLNameKind : View::FileKind, dlname ? "DLName" : extensions[pick(7)],
                      static_cast<std::uint32_t>(pick(1u << 20)),
                      NUVTime(1767225600 + static_cast<std::int64_t>(pick(365 * 86400))));
    }
    return v;
  }();
  return view;
}

void SortRecords(benchmark::State& state) {
  View* view = MakeView();
  const int key = static_cast<int>(state.range(0));
  for (auto _ : state) {
    View** sorted = nullptr;
    int count = 0;
    View::SortRecords(view, key, sorted, count);
    benchmark::DoNotOptimize(sorted);
    View::FreeSortedRecords(sorted);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same records in chain order, copied into a new array and sorted with the same comparison.
void PlainStableSort(benchmark::State& state) {
  View* view = MakeView();
  const int key = static_cast<int>(state.range(0));
  std::vector<View*> chain;
  for (const View* r = view->GetFirstRecord(); r; r = r->GetNextRecord()) chain.push_back(const_cast<View*>(r));
  for (auto _ : state) {
    auto* sorted = new View*[chain.size()];
    std::copy(chain.begin(), chain.end(), sorted);
    std::stable_sort(sorted, sorted + chain.size(),
                     [key](const View* a, const View* b) { return View::Compare(a, b, key) < 0; });
    benchmark::DoNotOptimize(sorted);
    delete[] sorted;
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// Rows "<key>": SortRecords' time, std::stable_sort's, and their ratio.
void PrintTable(const NUVBenchMedianReporter& times) {
  const char* keys[] = {"name", "location", "DLName", "type", "size", "date"};
  std::printf("\n%-10s %18s %18s %8s\n", "key", "SortRecords ms", "stable_sort ms", "ratio");
  for (int k = 0; k < 6; ++k) {
    const double* a = times.Value("SortRecords/" + std::to_string(k));
    const double* b = times.Value("PlainStableSort/" + std::to_string(k));
    if (!a || !b) continue;
    std::printf("%-10s %18.3f %18.3f %8.3f\n", keys[k], *a, *b, *a / *b);
  }
}

}  // namespace

BENCHMARK(SortRecords)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainStableSort)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  NUVBenchMedianReporter reporter;
  const int status = NUVBenchRun(argc, argv, reporter, PrintTable);
  View::DestroyAllViews();
  return status;
}
