// NUVFmuDLNameTreeTest.cpp
// The DLName tree as the views read it: roots in the views' orders, the climb to the root, the
// "Look in" lines, the walk below a DLName, and what stores edited by hand (cycles, dangling
// parents, a Windows-only DLName, a chain of 100,000 levels) give.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameTree.h"
#include "NUVFmuSort.h"
#include "NUVTestSupport.h"

namespace {

using Tree = NUVFmuDLNameTree;

// Both overloads flatten a list to plain strings, so a check compares content and order in one go
// and a failure prints readable names.
std::vector<std::string> Strings(const NUVListValNUVUnicodeString& list) {
  std::vector<std::string> out;
  for (const NUVUnicodeString& s : list) out.push_back(s.ConvertToChar());
  return out;
}

std::vector<std::string> Strings(const std::vector<NUVUnicodeString>& list) {
  std::vector<std::string> out;
  for (const NUVUnicodeString& s : list) out.push_back(s.ConvertToChar());
  return out;
}

// A three-way order from the exact comparison of the strings. Capitals sort before small letters,
// so "Zed" comes before "alpha", which SortAlphabetically orders the other way round.
int CompareExactly(const NUVUnicodeString& a, const NUVUnicodeString& b) { return a == b ? 0 : (a < b ? -1 : 1); }

// Each test first writes a store to StorePath() and then questions the static functions of Tree.
// These take no store argument, so the write has to come before the first question.
class DLNameTreeTest : public NUVWorkspaceTest {
protected:
  // A store written as a user would edit it: "name parent" pairs ("" for a root), one folder for all.
  void WriteStore(const std::vector<std::pair<std::string, std::string>>& definitions) {
    const std::string folder = MakeFolder("dl");
    std::string text;
    // One line per definition, with five fields separated by tabs. {"A", "R"} becomes A, the
    // folder, C:\\dl with both backslashes, R and V. A root leaves its parent field empty but
    // keeps both tabs, so the number of fields does not change.
    for (const auto& [name, parent] : definitions) text += name + "\t" + folder + "\tC:\\\\dl\t" + parent + "\tV\n";
    nuvtest::WriteFile(StorePath(), text);
  }

  // The tree the tests share: roots Q, R, S; R > A > B > C; R > D.
  void WriteSampleTree() {
    // The roots are written as S, R, Q, the reverse of the order the views show, so an answer that
    // merely repeated the store's order would fail the checks.
    WriteStore({{"S", ""}, {"R", ""}, {"Q", ""}, {"A", "R"}, {"B", "A"}, {"C", "B"}, {"D", "R"}});
  }

  // Runs the whole path of a "Look in" list: the roots, the climb from the current name, the
  // layout of both, then the text of each line. The mark goes in front of the indentation, so A as
  // the current name gives ">", five spaces and "A".
  static std::vector<std::string> LookIn(const std::string& current) {
    const Tree::Layout layout = Tree::LookInLines(Tree::Roots(SortAlphabetically).names,
                                                  Tree::ClimbToRoot(NUVUnicodeString::FromUtf8(current)));
    std::vector<std::string> lines;
    // When currentLine equals no index, no line gets the mark. The cases with an unknown name, an
    // empty name or a cycle rely on this.
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
      lines.push_back((static_cast<int>(i) == layout.currentLine ? ">" : "") +
                      Tree::TreeLine(layout.lines[i]).ConvertToChar());
    return lines;
  }
};

TEST_F(DLNameTreeTest, RootsComeInTheOrderTheViewAsksFor) {
  // "Alpha" and "alpha" differ only in case and must both survive as separate roots. "kid" has a
  // parent, so it may appear among the sub-DLNames and in the full list but not among the roots.
  WriteStore({{"beta", ""}, {"alpha", ""}, {"Alpha", ""}, {"Zed", ""}, {"kid", "beta"}});
  const Tree::Names sorted = Tree::Roots(SortAlphabetically);
  EXPECT_TRUE(sorted.answered);
  EXPECT_EQ(Strings(sorted.names), (std::vector<std::string>{"Alpha", "alpha", "beta", "Zed"}));
  EXPECT_EQ(Strings(Tree::Roots(CompareExactly).names), (std::vector<std::string>{"Alpha", "Zed", "alpha", "beta"}));
  EXPECT_EQ(Strings(Tree::SubDLNames("beta", SortAlphabetically).names), (std::vector<std::string>{"kid"}));
  EXPECT_EQ(Strings(Tree::AllDLNames(SortAlphabetically).names),
            (std::vector<std::string>{"Alpha", "alpha", "beta", "kid", "Zed"}));
}

TEST_F(DLNameTreeTest, AnUnknownParentHasNoSubDLNamesAndTheRegistrySaysSo) {
  WriteSampleTree();
  const Tree::Names subs = Tree::SubDLNames("Nowhere", SortAlphabetically);
  // The answered flag is what tells an unknown parent from a known one without sub-DLNames, since
  // the list is empty in both cases.
  EXPECT_FALSE(subs.answered);
  EXPECT_TRUE(subs.names.IsEmpty());
}

TEST_F(DLNameTreeTest, IsADLNameComparesNamesExactly) {
  WriteSampleTree();
  EXPECT_TRUE(Tree::IsDLName("A"));
  EXPECT_FALSE(Tree::IsDLName("a"));
  // The empty string is no DLName, although the walks below accept it as the start that stands
  // above all roots.
  EXPECT_FALSE(Tree::IsDLName(""));
  EXPECT_FALSE(Tree::IsDLName("Z"));
}

TEST_F(DLNameTreeTest, ClimbGoesFromTheTopAncestorDownToTheStart) {
  WriteSampleTree();
  const Tree::Chain chain = Tree::ClimbToRoot("C");
  EXPECT_EQ(Strings(chain.names), (std::vector<std::string>{"R", "A", "B", "C"}));
  // Depth counts the steps below the top and not the names: the four names R, A, B, C give 3.
  EXPECT_EQ(chain.Depth(), 3);
  EXPECT_EQ(chain.Parent().ConvertToChar(), "B");
  EXPECT_FALSE(chain.damaged);
  EXPECT_EQ(Tree::ParentOf("C").ConvertToChar(), "B");
  EXPECT_EQ(Tree::ParentOf("R").ConvertToChar(), "");
}

TEST_F(DLNameTreeTest, AnUnknownOrEmptyStartIsItsOwnTopAtDepthZero) {
  WriteSampleTree();
  // The chain hands back the start itself, even an empty one, and does not report damage. A caller
  // who needs to know whether the name exists has to ask IsDLName.
  for (const char* start : {"Nowhere", ""}) {
    const Tree::Chain chain = Tree::ClimbToRoot(start);
    EXPECT_EQ(Strings(chain.names), (std::vector<std::string>{start})) << start;
    EXPECT_EQ(chain.Depth(), 0) << start;
    EXPECT_EQ(chain.Parent().ConvertToChar(), "") << start;
    EXPECT_FALSE(chain.damaged) << start;
  }
}

struct LookInCase {
  const char* current;
  std::vector<std::string> lines;  // ">" marks the current line
};

// The base class is already a test fixture, so only the parameter interface is added. This keeps
// WriteSampleTree and LookIn available to the parameterized test.
class DLNameTreeLookIn : public DLNameTreeTest, public ::testing::WithParamInterface<LookInCase> {};

TEST_P(DLNameTreeLookIn, ShowsTheRootsAndTheChainUnderItsRoot) {
  WriteSampleTree();
  EXPECT_EQ(LookIn(GetParam().current), GetParam().lines) << GetParam().current;
}

// Each level below a root indents by five spaces: A by 5, B by 10, C by 15. Only the chain to the
// current name is opened, so D is missing when C is current, and an unknown name leaves just the
// roots.
INSTANTIATE_TEST_SUITE_P(Cases, DLNameTreeLookIn, ::testing::Values(
    LookInCase{"C", {"Q", "R", "     A", "          B", ">               C", "S"}},
    LookInCase{"A", {"Q", "R", ">     A", "S"}},
    LookInCase{"R", {"Q", ">R", "S"}},
    LookInCase{"D", {"Q", "R", ">     D", "S"}},
    LookInCase{"Nowhere", {"Q", "R", "S"}},
    LookInCase{"", {"Q", "R", "S"}}));

TEST_F(DLNameTreeTest, ATreeLineReadsBackAsItsName) {
  // Depth 2 puts two indentations of five spaces before the name. NameOfLine takes them off again
  // and leaves a line without indentation as it is.
  EXPECT_EQ(Tree::TreeLine("B", 2).ConvertToChar(), "          B");
  EXPECT_EQ(Tree::NameOfLine(Tree::TreeLine("B", 2)).ConvertToChar(), "B");
  EXPECT_EQ(Tree::NameOfLine("R").ConvertToChar(), "R");
}

// A store edited by hand: P and Q are each other's parent, S names a parent that does not exist.
TEST_F(DLNameTreeTest, ACycleCountsAsUnknownAndADanglingParentEndsTheChain) {
  WriteStore({{"R", ""}, {"P", "Q"}, {"Q", "P"}, {"S", "Gone"}});
  // P leads to Q and Q back to P, so there is no top to reach. The climb ends with the damaged
  // flag set and keeps only the start, not the part of the cycle it passed.
  const Tree::Chain cycle = Tree::ClimbToRoot("P");
  EXPECT_TRUE(cycle.damaged);
  EXPECT_EQ(Strings(cycle.names), (std::vector<std::string>{"P"}));
  // The chain's top, P, is not among the roots, so the layout has no root to hang it under and
  // shows R alone, unmarked.
  EXPECT_EQ(LookIn("P"), (std::vector<std::string>{"R"}));

  const Tree::Chain dangling = Tree::ClimbToRoot("S");
  EXPECT_FALSE(dangling.damaged);
  // The missing parent still becomes the top of the chain, and this does not count as damage. The
  // top of a chain is therefore not certain to be a DLName, as the next check shows.
  EXPECT_EQ(Strings(dangling.names), (std::vector<std::string>{"Gone", "S"}));
  EXPECT_FALSE(Tree::IsDLName(dangling.Top()));
  EXPECT_EQ(LookIn("S"), (std::vector<std::string>{"R"}));

  // The walk below a DLName of the cycle meets each DLName once.
  EXPECT_EQ(Strings(Tree::Descendants("P")), (std::vector<std::string>{"Q"}));
}

TEST_F(DLNameTreeTest, WalkVisitsEachDLNameBeforeItsSubDLNamesAndLeavesDeepestFirst) {
  WriteSampleTree();
  std::vector<std::string> visits, leaves;
  Tree::Walk(
      "",
      [&visits](const Tree::Level& level, const NUVUnicodeString& sub) {
        // Each entry holds the path of the level being listed and the sub-DLName met there. From
        // the empty start that path is empty, so a root is recorded as ">Q".
        visits.push_back(level.Path().ConvertToChar() + ">" + sub.ConvertToChar());
        return true;
      },
      [&leaves](const Tree::Level& level) { leaves.push_back(level.Path().ConvertToChar()); });
  EXPECT_EQ(visits, (std::vector<std::string>{">Q", ">R", "R>A", "R/A>B", "R/A/B>C", "R>D", ">S"}));
  // A level is left once everything below it has been left: C, B and A go before D, and R follows
  // D. The start is left last, here as the empty path.
  EXPECT_EQ(leaves, (std::vector<std::string>{"Q", "R/A/B/C", "R/A/B", "R/A", "R/D", "R", "S", ""}));
  EXPECT_EQ(Strings(Tree::Descendants("R")), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// A snapshot's walk meets what the registry's walk meets, level by level, in the same order, and
// its folders are the registry's, whatever the store holds: a tree, a cycle, a dangling parent, a
// DLName without a folder for this platform; from the roots, a DLName, one of a cycle, an unknown one.
struct SnapshotCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> definitions;  // name, parent
  std::vector<std::string> starts;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// SnapshotCase. Failures then show the case's name instead of the bytes of the struct.
void PrintTo(const SnapshotCase& c, std::ostream* os) { *os << c.name; }

class DLNameTreeSnapshot : public DLNameTreeTest, public ::testing::WithParamInterface<SnapshotCase> {
protected:
  // Each DLName in a folder of its own; "W" has none for this platform.
  void WriteDefinitions(const std::vector<std::pair<std::string, std::string>>& definitions) {
    std::string text;
    for (const auto& [name, parent] : definitions) {
      // "W" gets an empty folder for the running platform and a path for the other one: "/w" when
      // on Windows, a C: path elsewhere. The other names get a real folder each, so a mixed-up
      // folder shows in the comparison.
      const std::string fields = name == "W" ? nuvtest::DLNameFoldersText("", nuvtest::onWindows ? "/w" : "C:\\\\w", "\t")
                                             : nuvtest::DLNameFoldersText(MakeFolder("dl/" + name), "C:\\\\dl\\\\" + name, "\t");
      text += name + "\t" + fields + "\t" + parent + "\tV\n";
    }
    nuvtest::WriteFile(StorePath(), text);
  }
  // What a walk meets: each visit with the sub-DLName's folder, each leave.
  template <class Folder, class WalkFrom>
  static std::vector<std::string> Met(const std::string& start, Folder folderOf, WalkFrom walk) {
    std::vector<std::string> met;
    walk(NUVUnicodeString::FromUtf8(start),
         [&](const Tree::Level& level, const NUVUnicodeString& sub) {
           // An absent folder is written as "(none)" and an empty one as nothing after "in", so
           // the trace keeps an unknown name apart from a DLName like "W".
           const std::optional<NUVUnicodeString> folder = folderOf(sub);
           met.push_back(level.Path().ConvertToChar() + ">" + sub.ConvertToChar() + " in " +
                         (folder ? folder->ConvertToChar() : std::string("(none)")));
           // The visitor never holds the walk back, so on a cycle it is the walk itself that has
           // to come to an end.
           return true;
         },
         [&](const Tree::Level& level) { met.push_back("leave " + level.Path().ConvertToChar()); });
    return met;
  }
};

TEST_P(DLNameTreeSnapshot, WalksAsTheRegistryWalksWithItsFolders) {
  const SnapshotCase& c = GetParam();
  WriteDefinitions(c.definitions);
  // Taken once, after the store is written, and used for all starts of the case.
  const Tree::Snapshot snapshot = Tree::Snapshot::Take();
  for (const std::string& start : c.starts) {
    // Walk is overloaded, so its bare name could not be deduced as a template argument. The
    // lambdas choose the form with or without a snapshot.
    const std::vector<std::string> live =
        Met(start, [](const NUVUnicodeString& n) { return Tree::FolderOf(n); },
            [](const NUVUnicodeString& s, const Tree::Visit& v, const Tree::Leave& l) { Tree::Walk(s, v, l); });
    const std::vector<std::string> taken =
        Met(start, [&snapshot](const NUVUnicodeString& n) { return snapshot.FolderOf(n); },
            [&snapshot](const NUVUnicodeString& s, const Tree::Visit& v, const Tree::Leave& l) { Tree::Walk(snapshot, s, v, l); });
    EXPECT_EQ(taken, live) << "from \"" << start << "\"";
    // Two empty traces would also be equal. Even an unknown start has to record at least its own
    // leave.
    EXPECT_FALSE(live.empty());
  }
  // None of these is a plain DLName of the store. The loop fixes no answer of its own, only that
  // the snapshot and the registry agree on whether there is a folder and which.
  for (const char* name : {"Nowhere", "", "R/sub", "dlname://R"}) {
    const std::optional<NUVUnicodeString> live = Tree::FolderOf(name), taken = snapshot.FolderOf(name);
    EXPECT_EQ(taken.has_value(), live.has_value()) << name;
    // The check above does not stop the test when it fails, and reading an empty optional is
    // undefined, so both are tested first.
    if (live && taken) {
      EXPECT_EQ(taken->ConvertToChar(), live->ConvertToChar()) << name;
    }
  }
}

// The names in these cases become part of the test names, where GoogleTest accepts only letters,
// digits and underscores, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, DLNameTreeSnapshot, ::testing::Values(
    SnapshotCase{"tree", {{"S", ""}, {"R", ""}, {"Q", ""}, {"A", "R"}, {"B", "A"}, {"C", "B"}, {"D", "R"}, {"Ab", "R"}},
                 {"", "R", "A", "C", "Nowhere"}},
    SnapshotCase{"cycle_and_dangling_parent", {{"R", ""}, {"P", "Q"}, {"Q", "P"}, {"S", "Gone"}, {"T", "S"}},
                 {"", "P", "S", "Gone"}},
    SnapshotCase{"no_folder_on_this_platform", {{"R", ""}, {"W", "R"}, {"X", "W"}}, {"", "R", "W"}}),
    [](const ::testing::TestParamInfo<SnapshotCase>& info) { return std::string(info.param.name); });

// A walk over a snapshot asks the registry nothing, and sees the DLNames as they were when it was
// taken.
TEST_F(DLNameTreeTest, ASnapshotsWalkAsksTheRegistryNothing) {
  WriteSampleTree();
  unsigned long long calls = 0;
  // The observer is a plain function with a data pointer, so the lambda captures nothing and
  // reaches the counter through that pointer.
  NUVDLNameSetCallObserver([](const char*, void* data) { ++*static_cast<unsigned long long*>(data); }, &calls);
  const Tree::Snapshot snapshot = Tree::Snapshot::Take();
  // The count is kept before the walk starts, so a later difference can only come from the walk or
  // from the folder lookups inside it.
  const unsigned long long taking = calls;
  std::vector<std::string> visits;
  Tree::Walk(snapshot, "", [&](const Tree::Level& level, const NUVUnicodeString& sub) {
    visits.push_back(level.Path().ConvertToChar() + ">" + sub.ConvertToChar());
    EXPECT_TRUE(snapshot.FolderOf(sub).has_value());
    return true;
  });
  // The counter is a local variable of this test, so the observer has to be removed before the
  // test ends, or later registry calls would write to a variable that is gone.
  NUVDLNameSetCallObserver(nullptr, nullptr);
  // The sample tree has seven DLNames, so a bound of two rules out one call per DLName.
  EXPECT_LE(taking, 2ull);
  EXPECT_EQ(calls, taking);
  EXPECT_EQ(visits, (std::vector<std::string>{">Q", ">R", "R>A", "R/A>B", "R/A/B>C", "R>D", ">S"}));

  // The new store drops everything but S. The registry then no longer knows D, which shows that
  // the change was noticed, while the snapshot still walks the old tree and finds D's folder.
  WriteStore({{"S", ""}});
  visits.clear();
  Tree::Walk(snapshot, "R", [&](const Tree::Level& level, const NUVUnicodeString& sub) {
    visits.push_back(level.Path().ConvertToChar() + ">" + sub.ConvertToChar());
    return true;
  });
  EXPECT_EQ(visits, (std::vector<std::string>{"R>A", "R/A>B", "R/A/B>C", "R>D"}));
  EXPECT_FALSE(Tree::FolderOf("D").has_value());
  EXPECT_TRUE(snapshot.FolderOf("D").has_value());
}

TEST_F(DLNameTreeTest, WalkGoesBelowOnlyTheDLNamesItIsToldTo) {
  WriteSampleTree();
  std::vector<std::string> visits;
  Tree::Walk("R", [&visits](const Tree::Level& level, const NUVUnicodeString& sub) {
    visits.push_back(level.Path().ConvertToChar() + ">" + sub.ConvertToChar());
    // Returning false skips what lies below A, not A itself: its visit is recorded, B and C are
    // never met, and the walk goes on to D.
    return sub != NUVUnicodeString("A");
  });
  EXPECT_EQ(visits, (std::vector<std::string>{"R>A", "R>D"}));
}

// A DLName defined only for the other platform (for Windows only on Linux, for Unix only on Windows):
// known, listed, its folder present and empty.
TEST_F(DLNameTreeTest, AWindowsOnlyDLNameHasAnEmptyFolderAndItsLogicalPath) {
  WriteStore({{"R", ""}});
  const std::string fields = nuvtest::DLNameFoldersText("", nuvtest::onWindows ? "/w" : "C:\\\\w", "\t");
  // WriteStore gives every name a folder for this platform, so W's line is appended by hand. The
  // two tabs after its fields enclose the empty parent that makes it a root.
  nuvtest::WriteFile(StorePath(), nuvtest::ReadFile(StorePath()) + "W\t" + fields + "\t\tV\n");
  EXPECT_TRUE(Tree::IsDLName("W"));
  EXPECT_EQ(Strings(Tree::Roots(SortAlphabetically).names), (std::vector<std::string>{"R", "W"}));
  const std::optional<NUVUnicodeString> folder = Tree::FolderOf("W");
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->ConvertToChar(), "");
  const std::optional<NUVUnicodeString> logical = Tree::LogicalPathOf("W");
  ASSERT_TRUE(logical.has_value());
  // The fallback "?" turns a path without a printable form into an ordinary mismatch instead of an
  // exception.
  EXPECT_EQ(Tree::PrintableOf(*logical).value_or("?").ConvertToChar(), "W");
  EXPECT_FALSE(Tree::FolderOf("Nowhere").has_value());
}

TEST_F(DLNameTreeTest, ANameCarryingItsFolderIsPlacedInThatFolder) {
  WriteSampleTree();
  const std::string folder = MakeFolder("elsewhere");
  const std::optional<NUVUnicodeString> inDLName = Tree::LogicalPathOfName("A", "part.txt");
  // The name brings its own folder, so the result lies there and DLName A has no part in it. The
  // bare "part.txt" above is placed under A.
  const std::optional<NUVUnicodeString> inFolder = Tree::LogicalPathOfName("A", NUVUnicodeString::FromUtf8(folder + "/abc"));
  ASSERT_TRUE(inDLName && inFolder);
  EXPECT_EQ(Tree::PrintableOf(*inDLName).value_or("?").ConvertToChar(), "A/part.txt");
  EXPECT_EQ(Tree::PrintableOf(*inFolder).value_or("?").ConvertToChar(), folder + "/abc");  // never "abc."
  EXPECT_FALSE(Tree::LogicalPathOfName("Nowhere", "part.txt").has_value());
}

// 100,000 levels: every walk is a loop, so neither the climb nor the walk exhausts the call stack.
TEST_F(DLNameTreeTest, AChainOfAHundredThousandLevelsIsClimbedAndWalked) {
  constexpr int kLevels = 100000;
  const std::string folder = MakeFolder("dl");
  std::string text = "L0\t" + folder + "\tC:\\\\dl\t\tV\n";
  // Each level names the one before it as its parent, so L0 is the only root and the last name,
  // L99999, lies 99,999 steps below it.
  for (int i = 1; i < kLevels; ++i)
    text += "L" + std::to_string(i) + "\t" + folder + "\tC:\\\\dl\tL" + std::to_string(i - 1) + "\tV\n";
  nuvtest::WriteFile(StorePath(), text);

  const std::string last = "L" + std::to_string(kLevels - 1);
  const Tree::Chain chain = Tree::ClimbToRoot(NUVUnicodeString::FromUtf8(last));
  ASSERT_FALSE(chain.damaged);
  EXPECT_EQ(chain.Depth(), kLevels - 1);
  EXPECT_EQ(chain.Top().ConvertToChar(), "L0");
  EXPECT_EQ(chain.Parent().ConvertToChar(), "L" + std::to_string(kLevels - 2));

  const Tree::Layout layout = Tree::LookInLines(Tree::Roots(SortAlphabetically).names, chain);
  // One line for the single root and 99,999 for the chain below it. The current name is the last
  // of them, at index 99,999.
  EXPECT_EQ(layout.lines.size(), static_cast<std::size_t>(kLevels));
  EXPECT_EQ(layout.currentLine, kLevels - 1);
  EXPECT_EQ(layout.lines.back().depth, kLevels - 1);
  // Its line keeps a bounded indentation and still names the DLName.
  const NUVUnicodeString deepLine = Tree::TreeLine(layout.lines.back());
  // The depth in the layout is the true one, and only the text is capped: MaxIndentDepth
  // indentations plus the six characters of "L99999".
  EXPECT_EQ(deepLine.GetLengthInChar(), Tree::MaxIndentDepth * Tree::IndentWidth + static_cast<int>(last.size()));
  EXPECT_EQ(Tree::NameOfLine(deepLine).ConvertToChar(), last);

  const NUVListValNUVUnicodeString below = Tree::Descendants("L0");
  // Stops the test if the size is wrong, because the next lines index by it. The list counts from
  // 1, so its first entry is below[1] and its last below[Size()].
  ASSERT_EQ(below.Size(), kLevels - 1);
  EXPECT_EQ(below[1].ConvertToChar(), "L1");
  EXPECT_EQ(below[below.Size()].ConvertToChar(), last);

  int deepest = -1;
  std::string firstLeft;
  Tree::Walk(
      "L0", [](const Tree::Level&, const NUVUnicodeString&) { return true; },
      [&](const Tree::Level& level) {
        // A negative depth means that nothing has been left yet, so only the first leave is kept.
        // It has to be the deepest level, with its depth counted from the start L0.
        if (deepest < 0) {
          deepest = level.Depth();
          firstLeft = level.DLName().ConvertToChar();
        }
      });
  EXPECT_EQ(deepest, kLevels - 1);
  EXPECT_EQ(firstLeft, last);
}

}  // namespace
