// NUVMatchBench.cpp
// The search pattern matcher against the C library's glob (fnmatch): names per second on file names
// of a generated project tree, with case and ignoring it, and the growth on hostile patterns with a
// complexity fit. The table at the end gives both rates and the matcher's speed-up for every case;
// the targets: at least 1.5 times fnmatch's rate on every pattern and on the whole corpus, and time
// linear in the name's length on hostile patterns.
#include <fnmatch.h>

#include <cstdio>
#include <string>
#include <vector>

#include "NUVBenchSupport.h"
#include "NUVFmuDLNameToolsMatch.h"

namespace {

// File names of a generated project tree: parts, drawings and documents in numbered versions.
std::vector<std::string> MakeCorpus(std::size_t count) {
  // The patterns in main are built from these pieces: "part*" hits both "part" and "partition",
  // but only where the folder prefix is empty, and "front_gear_*.prt" needs one prefix, stem and
  // extension together.
  const char* stems[] = {"part", "drawing", "assembly", "report", "notes", "bracket", "housing", "shaft",
                         "gear", "cover", "plate", "budget", "readme", "partition", "layout", "abc_test"};
  const char* extensions[] = {"txt", "doc", "pdf", "prt", "asm", "png", "csv", "log", "xml", "cpp", "h"};
  const char* folders[] = {"", "front_", "rear_", "left_", "right_", "top_"};
  NUVBenchPick pick(42);
  std::vector<std::string> names;
  names.reserve(count);
  // Duplicates are kept, so the loop runs exactly count times.
  while (names.size() < count) {
    std::string name = folders[pick(std::size(folders))];
    name += stems[pick(std::size(stems))];
    if (pick(3)) {
      name += '_';
      name += std::to_string(pick(1000));
    }
    if (pick(2)) {
      // The longest text is "_v99", four characters and the terminator.
      char version[8];
      std::snprintf(version, sizeof version, "_v%02zu", pick(100));
      name += version;
    }
    if (pick(10)) name += std::string(".") + extensions[pick(std::size(extensions))];
    // Comes after the extension, so a name such as "gear_12_v07.txt.bak" must fail "*.txt"
    // although it contains ".txt".
    if (!pick(20)) name += ".bak";
    names.push_back(std::move(name));
  }
  return names;
}

const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = MakeCorpus(100000);
  return corpus;
}

const std::vector<NUVUnicodeString>& WideCorpus() {
  // Converted once, in the corpus's order, so that building the strings stays out of the matcher's
  // timing.
  static const std::vector<NUVUnicodeString> wide = [] {
    std::vector<NUVUnicodeString> w;
    for (const std::string& n : Corpus()) w.emplace_back(n.c_str());
    return w;
  }();
  return wide;
}

void CorpusMatch(benchmark::State& state, const char* pattern) {
  // The pattern is handed over once, before the timed loop, whereas fnmatch gets its pattern text
  // again for every name.
  const NUVFmuDLNameToolsMatch matcher{NUVUnicodeString(pattern)};
  const auto& names = WideCorpus();
  std::size_t hits = 0;
  for (auto _ : state)
    for (const NUVUnicodeString& n : names) hits += matcher.Match(n) == 0;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  // hits adds up over all iterations; divided by their number it is the matches of one pass, to be
  // compared with the same counter of the fnmatch run.
  state.counters["matching"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Ignoring case as the search does: the pattern lowered once, each name lowered by the matcher.
void CorpusMatchLowered(benchmark::State& state, const char* pattern) {
  const NUVFmuDLNameToolsMatch matcher{NUVUnicodeString(pattern).Lowered()};
  const auto& names = WideCorpus();
  std::size_t hits = 0;
  for (auto _ : state)
    for (const NUVUnicodeString& n : names) hits += matcher.MatchLowered(n) == 0;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.counters["matching"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void CorpusFnmatch(benchmark::State& state, const char* pattern, int flags) {
  const auto& names = Corpus();
  std::size_t hits = 0;
  for (auto _ : state)
    for (const std::string& n : names) hits += ::fnmatch(pattern, n.c_str(), flags) == 0;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
  state.counters["matching"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Hostile patterns, against a name of state.range(0) 'a's (none of them matches).
std::string HostilePattern(int family) {
  // Every family needs a 'b' that the name lacks, while even the shortest name of 64 has enough
  // 'a's for all that comes before it (20, 12 and 16 characters). The stars can therefore share
  // out the 'a's in very many ways, and a matcher that tries them all becomes slow.
  switch (family) {
    case 0: return Repeat("a*", 20) + "b";
    case 1: return Repeat("*?", 12) + "b";
    default: return Repeat("*aa", 8) + "b*";
  }
}

void HostileMatch(benchmark::State& state, int family) {
  const NUVFmuDLNameToolsMatch matcher{NUVUnicodeString(HostilePattern(family).c_str())};
  const NUVUnicodeString name(std::string(static_cast<std::size_t>(state.range(0)), 'a').c_str());
  int result = 0;
  for (auto _ : state) benchmark::DoNotOptimize(result = matcher.Match(name));
  // Stricter than the fnmatch check: anything but 1 is an error here, while there every nonzero
  // result counts as no match.
  if (result != 1) state.SkipWithError("a hostile pattern matched");
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(state.range(0));
}

void HostileFnmatch(benchmark::State& state, int family) {
  const std::string pattern = HostilePattern(family);
  const std::string name(static_cast<std::size_t>(state.range(0)), 'a');
  int result = 0;
  for (auto _ : state) benchmark::DoNotOptimize(result = ::fnmatch(pattern.c_str(), name.c_str(), FNM_NOESCAPE));
  if (result == 0) state.SkipWithError("a hostile pattern matched");
  state.SetItemsProcessed(state.iterations());
  state.SetComplexityN(state.range(0));
}

constexpr double kSpeedUpTarget = 1.5;
const int kHostileFrom = 1024, kHostileTo = 16384;  // both among the lengths run (64 to 16384, times 4)
const char* const kHostileFamilies[] = {"(a*)x20b", "(*?)x12b", "(*aa)x8b*"};

// Rows "<case>": the matcher's names per second, fnmatch's, and their ratio.
void PrintTable(const NUVBenchMedianReporter& rates) {
  std::printf("\n%-44s %16s %16s %10s  (target: every pattern and the corpus >= %.1fx; hostile: linear)\n", "case",
              "Match names/s", "fnmatch names/s", "speed-up", kSpeedUpTarget);
  // The whole corpus: every pattern over every name once, its time the sum of the patterns' times.
  double matchSeconds = 0, fnmatchSeconds = 0;
  rates.ForEachPair("/Match/", "/fnmatch/", [&](const std::string& name, std::size_t at, double rate, double fnmatch) {
    std::string label = name;
    label.erase(at, 6);
    std::printf("%-44s %16.4g %16.4g %9.2fx\n", label.c_str(), rate, fnmatch, rate / fnmatch);
    if (label.rfind("Corpus/", 0) == 0 && rate > 0 && fnmatch > 0) {
      matchSeconds += 1 / rate;
      fnmatchSeconds += 1 / fnmatch;
      NUVBenchTarget("match speed-up over fnmatch, " + label.substr(7), rate / fnmatch, "times", ">=", kSpeedUpTarget);
    }
  });
  if (matchSeconds > 0) {
    std::printf("%-44s %16s %16s %9.2fx\n", "Corpus, all patterns", "", "", fnmatchSeconds / matchSeconds);
    NUVBenchTarget("match speed-up over fnmatch, the whole corpus", fnmatchSeconds / matchSeconds, "times", ">=",
                   kSpeedUpTarget);
  }
  // Hostile patterns: the time per character of the name, from the shortest name fitted to the longest
  // (1 when the time is linear in the length, 16 when it is quadratic).
  for (const char* family : kHostileFamilies) {
    const std::string name = std::string("Hostile/Match/") + family + "/";
    const double* shortRate = rates.Value(name + std::to_string(kHostileFrom));
    const double* longRate = rates.Value(name + std::to_string(kHostileTo));
    if (!shortRate || !longRate || *longRate <= 0) continue;
    const double growth = (*shortRate * kHostileFrom) / (*longRate * kHostileTo);
    std::printf("%-44s %16s %16s %9.2f   (time per character, %d to %d)\n", (std::string("Hostile/") + family).c_str(),
                "", "", growth, kHostileFrom, kHostileTo);
    NUVBenchTarget(std::string("match on hostile ") + family + ", growth of the time per character", growth, "times",
                   "<=", 2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* patterns[] = {"*.txt", "part*", "*_v??.*", "*a*b*c*", "*", "front_gear_*.prt", "*.t?t"};
  for (const char* p : patterns) {
    benchmark::RegisterBenchmark((std::string("Corpus/Match/") + p).c_str(), CorpusMatch, p)->Unit(benchmark::kMillisecond)->Repetitions(7);
    benchmark::RegisterBenchmark((std::string("Corpus/fnmatch/") + p).c_str(), CorpusFnmatch, p, FNM_NOESCAPE)
        ->Unit(benchmark::kMillisecond)->Repetitions(7);
  }
  // Ignoring case, a few of the same patterns written in capitals, against fnmatch's case folding.
  const char* folded[] = {"*.TXT", "PART*", "*A*B*C*"};
  for (const char* p : folded) {
    benchmark::RegisterBenchmark((std::string("IgnoringCase/Match/") + p).c_str(), CorpusMatchLowered, p)
        ->Unit(benchmark::kMillisecond)->Repetitions(7);
    benchmark::RegisterBenchmark((std::string("IgnoringCase/fnmatch/") + p).c_str(), CorpusFnmatch, p,
                                 FNM_NOESCAPE | FNM_CASEFOLD)
        ->Unit(benchmark::kMillisecond)->Repetitions(7);
  }
  for (int f = 0; f < 3; ++f) {
    benchmark::RegisterBenchmark((std::string("Hostile/Match/") + kHostileFamilies[f]).c_str(), HostileMatch, f)
        ->RangeMultiplier(4)->Range(64, kHostileTo)->Complexity(benchmark::oAuto);
    benchmark::RegisterBenchmark((std::string("Hostile/fnmatch/") + kHostileFamilies[f]).c_str(), HostileFnmatch, f)
        ->RangeMultiplier(4)->Range(64, kHostileTo)->Complexity(benchmark::oAuto);
  }
  NUVBenchMedianReporter reporter(NUVBenchMedianReporter::ItemsPerSecond);
  return NUVBenchRun(argc, argv, reporter, PrintTable);
}
