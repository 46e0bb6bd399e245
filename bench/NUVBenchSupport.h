// NUVBenchSupport.h
// What the benchmarks share: a generated workspace on disk, reproducible random picks, files of a
// given size, a command's output read through a pipe, and the medians for their comparison tables.
// Header-only: every *Bench.cpp is a program of its own.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

// Names for generated files: stems and extensions of a CAD project's documents.
inline constexpr const char* NUVBenchFileStems[] = {"part",  "drawing", "assembly", "report",
                                                    "notes", "bracket", "housing",  "Shaft"};
inline constexpr const char* NUVBenchFileExtensions[] = {"txt", "prt", "asm", "drw", "doc", "TXT", "csv", "stp"};

// Picks whole numbers from 0 to n - 1, the same sequence for the same seed in every run.
class NUVBenchPick {
public:
  explicit NUVBenchPick(std::mt19937::result_type seed) : rng_(seed) {}
  std::size_t operator()(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
  std::mt19937 rng_;
};

// The folder a benchmark generates its DLNames and files in, NUV_HOME and the DLName store inside it.
// Made anew under $TMPDIR (default /tmp) and removed at the end, or, when the benchmark's variable
// names a folder, generated there once, kept, and used again by later runs.
struct NUVBenchWorkspace {
  std::string home;
  std::string folder;  // the generated folders are below this one
  bool keep = false;

  // The one workspace of the benchmark program.
  static NUVBenchWorkspace& Shared() {
    static NUVBenchWorkspace w;
    return w;
  }

  // Chooses home ($keptVariable, else a new folder prefix-XXXXXX under $TMPDIR) and folder (home/
  // folderName) and points NUV_HOME and NUV_DLNAME_STORE into home; false when no folder can be made.
  bool Open(const char* keptVariable, const char* prefix, const char* folderName) {
    if (const char* kept = std::getenv(keptVariable); kept && *kept) {
      home = kept;
      keep = true;
    } else {
      const char* tmp = std::getenv("TMPDIR");
      std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
      std::vector<char> buffer(templ.begin(), templ.end());
      buffer.push_back('\0');
      if (!::mkdtemp(buffer.data())) return false;
      home = buffer.data();
    }
    folder = home + "/" + folderName;
    ::setenv("NUV_HOME", home.c_str(), 1);
    ::setenv("NUV_DLNAME_STORE", (home + "/dlnames").c_str(), 1);
    return true;
  }

  // True for a kept workspace that an earlier run generated whole.
  bool Complete() const { return keep && std::filesystem::exists(home + "/complete"); }

  // Marks a kept workspace as generated whole, for the runs after this one.
  void MarkComplete() const {
    if (!keep) return;
    if (FILE* mark = std::fopen((home + "/complete").c_str(), "w")) std::fclose(mark);
  }

  // Removes the workspace unless it is kept.
  void Remove() const {
    std::error_code ec;
    if (!keep) std::filesystem::remove_all(home, ec);
  }
};

// Writes a file of size bytes at path; false when it cannot be made or written.
inline bool NUVBenchWriteFile(const std::string& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string content(size, 'x');
  const bool written = ::write(fd, content.data(), content.size()) >= 0;
  ::close(fd);
  return written;
}

// text as one word of a shell command: in single quotes, each quote of its own closed and escaped.
inline std::string NUVBenchQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs command once an iteration and reads its output as a user's pipe would read it; the counter
// "rows" and the items processed are its lines. Skips with cannotRun when the command cannot start.
inline void NUVBenchReadCommand(benchmark::State& state, const std::string& command, const char* cannotRun) {
  long lines = 0;
  for (auto _ : state) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
      state.SkipWithError(cannotRun);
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

// Prints the runs as usual and keeps a value of each benchmark for the comparison table: the median
// of its repetitions, else the value of its run. The value is the real time (in the benchmark's unit)
// or the items per second. A benchmark is named "function" or "function/arguments".
class NUVBenchMedianReporter : public benchmark::ConsoleReporter {
public:
  enum Measure { RealTime, ItemsPerSecond };

  explicit NUVBenchMedianReporter(Measure measure = RealTime) : measure_(measure) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      double value = 0;
      if (measure_ == RealTime) {
        value = r.GetAdjustedRealTime();
      } else {
        auto it = r.counters.find("items_per_second");
        if (it == r.counters.end()) continue;
        value = it->second.value;
      }
      const std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      if (aggregate || !medians_.count(name)) values_[name] = value;
      if (aggregate) medians_[name] = true;
    }
  }

  // The value kept for the benchmark called name; null when it has none (not run, or failed).
  const double* Value(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
  }

  // For each benchmark whose name holds mine (first place, at) and the one named the same with theirs
  // there: row(name, at, its value, the other's value), in the order of the names.
  template <class Row>
  void ForEachPair(const std::string& mine, const std::string& theirs, Row row) const {
    for (const auto& [name, value] : values_) {
      const std::size_t at = name.find(mine);
      if (at == std::string::npos) continue;
      std::string other = name;
      other.replace(at, mine.size(), theirs);
      if (const double* otherValue = Value(other)) row(name, at, value, *otherValue);
    }
  }

private:
  Measure measure_;
  std::map<std::string, double> values_;
  std::map<std::string, bool> medians_;
};

// A figure with its target, for the one table of every target that scripts/bench prints at its end:
// a line "figure, value, unit, target, met or missed" (tab-separated) appended to the file that
// $NUV_BENCH_TARGETS names; nothing when it names none. comparison: "<=", "<" or ">=".
inline void NUVBenchTarget(const std::string& figure, double value, const char* unit, const char* comparison,
                           double target) {
  const std::string how = comparison;
  const bool met = how == "<=" ? value <= target : how == "<" ? value < target : value >= target;
  const char* path = std::getenv("NUV_BENCH_TARGETS");
  if (!path || !*path) return;
  if (FILE* out = std::fopen(path, "a")) {
    std::fprintf(out, "%s\t%.3f\t%s\t%s %g\t%s\n", figure.c_str(), value, unit, comparison, target,
                 met ? "met" : "missed");
    std::fclose(out);
  }
}

// The benchmark program's run: reads the command line, runs the benchmarks it selects through
// reporter and prints printTable. Answers the exit status: 1 (nothing run) for an argument that is
// not the library's, else 0.
inline int NUVBenchRun(int argc, char** argv, NUVBenchMedianReporter& reporter,
                       void (*printTable)(const NUVBenchMedianReporter&)) {
  // The repetitions of the benchmarks compared run in a random interleaving, so that a change of the
  // machine's load during the run weighs on both sides of a ratio alike (a later
  // --benchmark_enable_random_interleaving=false runs them one after the other).
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
  args.push_back(nullptr);
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  int status = 0;
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) status = 1;
  if (!status) {
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
  }
  benchmark::Shutdown();
  return status;
}
