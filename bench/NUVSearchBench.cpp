// NUVSearchBench.cpp
// The search dialog's search over a generated workspace of 1,000 DLNames (up to 6 levels deep) whose
// folders hold 200,000 files, from the root DLNames with sub-DLNames included, against find over the
// same folders with the same -name pattern printing size, time and path, in the same run. The table
// at the end gives the medians and the ratio (target: at most 0.8).
//
// The workspace is generated under $TMPDIR (default /tmp) and removed at the end; with
// NUV_SEARCH_BENCH_WORKSPACE=FOLDER it is generated there once, kept, and used again by later runs.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "NUVApplication.h"
#include "NUVBenchSupport.h"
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

// The DLName tree (written straight into the store file) and its folders and files.
bool Generate(NUVBenchWorkspace& w) {
  if (!w.Open("NUV_SEARCH_BENCH_WORKSPACE", "nuvsearchbench", "folders")) return false;
  if (w.Complete()) return true;
  std::filesystem::create_directories(w.home);

  NUVBenchPick pick(7);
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
      n.folder = w.folder + "/" + n.name;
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

  const auto& stems = NUVBenchFileStems;
  const auto& extensions = NUVBenchFileExtensions;
  for (int f = 0; f < kFiles; ++f) {
    const Node& n = nodes[static_cast<std::size_t>(f) % nodes.size()];
    const std::string path = n.folder + "/" + stems[pick(std::size(stems))] + "_" + std::to_string(f) + "." +
                             extensions[pick(std::size(extensions))];
    if (!NUVBenchWriteFile(path, pick(4096))) return false;
  }
  w.MarkComplete();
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

// find over the same folders, its output read as a user's pipe would read it.
void Find(benchmark::State& state, const char* pattern) {
  NUVBenchReadCommand(state,
                      "find " + NUVBenchQuoted(NUVBenchWorkspace::Shared().folder) + " -name " +
                          NUVBenchQuoted(pattern) + " -printf '%s %T@ %p\\n'",
                      "find cannot be run");
}

// Rows "<pattern>": the search's median, find's, and their ratio.
void PrintTable(const NUVBenchMedianReporter& medians) {
  std::printf("\n%-12s %14s %14s %8s  (target: ratio <= 0.8)\n", "pattern", "search ms", "find ms", "ratio");
  medians.ForEachPair("/Dialog/", "/find/", [](const std::string& name, std::size_t at, double time, double find) {
    std::printf("%-12s %14.1f %14.1f %8.2f\n", name.substr(at + 8).c_str(), time, find, time / find);
    NUVBenchTarget("search for " + name.substr(at + 8) + " against find", time / find, "ratio", "<=", 0.8);
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("generating %d DLNames and %d files...\n", kDLNames, kFiles);
  std::fflush(stdout);
  NUVBenchWorkspace& workspace = NUVBenchWorkspace::Shared();
  if (!Generate(workspace)) {
    std::fprintf(stderr, "NUVSearchBench: the workspace cannot be generated\n");
    return 1;
  }
  for (const char* pattern : {"*", "*.txt"}) {
    benchmark::RegisterBenchmark((std::string("Search/Dialog/") + pattern).c_str(), DialogSearch, pattern)
        ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
    benchmark::RegisterBenchmark((std::string("Search/find/") + pattern).c_str(), Find, pattern)
        ->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(1);
  }
  NUVBenchMedianReporter reporter;
  const int status = NUVBenchRun(argc, argv, reporter, PrintTable);
  workspace.Remove();
  return status;
}
