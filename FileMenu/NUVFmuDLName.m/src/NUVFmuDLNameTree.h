// NUVFmuDLNameTree.h
// The DLName tree as every DLName view reads it from the registry: roots, sub-DLNames, parents, the
// climb from a DLName to its root, the indented tree lines of a "Look in" list, the walk below a
// DLName, folders and logical paths. Every answer is a value; nothing is cached, so each call sees
// the registry as it is now.
//
// A store edited by hand may hold parent links that form a cycle or name a DLName that does not
// exist. Every walk here meets each DLName at most once, so such a store never hangs a view, and
// every walk is a loop over an explicit stack: a chain of any depth costs no call stack and memory
// linear in the number of DLNames walked.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "NUVListValNUVUnicodeString.h"
#include "NUVUnicodeString.h"

class NUVFmuDLNameTree {
public:
  // One depth level of a tree line: five blanks.
  static constexpr int IndentWidth = 5;
  // Lines deeper than this are indented as this deep: a chain of any depth gives lines of bounded
  // length, so its "Look in" list needs memory linear in its depth (a line of 100,000 levels would
  // hold half a million blanks).
  static constexpr int MaxIndentDepth = 50;

  // True in tree mode (root DLNames, the current DLName's ancestors, sub-DLNames as folders), false
  // in flat mode (one alphabetical list of every DLName); read from the settings at each call.
  static bool IsTreeMode();

  // The names of a registry list and whether the registry answered; a failed call gives no names.
  struct Names {
    bool answered = false;
    NUVListValNUVUnicodeString names;
  };
  // Every DLName; the root DLNames; the direct sub-DLNames of parent. Null entries are skipped. The
  // names come sorted by order, in the registry's order when order is null.
  static Names AllDLNames(NUVStringCompare order);
  static Names Roots(NUVStringCompare order);
  static Names SubDLNames(const NUVUnicodeString& parent, NUVStringCompare order);

  // True when the registry knows name (never for an empty name).
  static bool IsDLName(const NUVUnicodeString& name);
  // A DLName's definition as the registry gives it now; nothing for a name it does not know (or
  // when it cannot answer).
  struct Definition {
    NUVUnicodeString unixFolder;
    NUVUnicodeString windowsFolder;
    NUVUnicodeString parent;  // empty for a root
    bool unixPresent = false;     // the registry gave the folder (it may give none for a platform)
    bool windowsPresent = false;
  };
  static std::optional<Definition> DefinitionOf(const NUVUnicodeString& name);
  // A DLName's lock letter ('V', 'O' or 'R'); nothing for a name the registry does not know.
  static std::optional<char> LockOf(const NUVUnicodeString& name);
  // The parent of name; empty for a root, an unknown or empty name, or a registry that cannot answer.
  static NUVUnicodeString ParentOf(const NUVUnicodeString& name);

  // The ancestor chain of a DLName, its top ancestor first and the DLName itself last.
  struct Chain {
    std::vector<NUVUnicodeString> names;  // never empty
    // True when the climb met a DLName twice (a cycle of parent links): the chain is then the start
    // alone, as for a DLName that is not known.
    bool damaged = false;

    const NUVUnicodeString& Top() const { return names.front(); }
    const NUVUnicodeString& Start() const { return names.back(); }
    // Parent steps from the start to the top.
    int Depth() const { return static_cast<int>(names.size()) - 1; }
    // The start's parent in the chain; empty at depth 0.
    NUVUnicodeString Parent() const { return names.size() > 1 ? names[names.size() - 2] : NUVUnicodeString(); }
  };
  // Climbs from start while the registry gives a parent. An empty or unknown start gives the chain
  // {start} at depth 0; a parent that the registry does not know ends the chain (it is the top).
  static Chain ClimbToRoot(const NUVUnicodeString& start);

  // The lines of a "Look in" list: the sorted roots, and under the root that leads to the chain's
  // start, the chain below that root, one depth level deeper per step.
  struct Line {
    NUVUnicodeString name;
    int depth = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    int topPosition = 0;   // 1-based position of the chain's top among the roots, 0 when not a root
    int chainDepth = 0;    // chain lines shown: the chain's depth under a root, 0 otherwise
    int currentLine = -1;  // 0-based line of the chain's start, -1 when it has none
  };
  static Layout LookInLines(const NUVListValNUVUnicodeString& sortedRoots, const Chain& chain);
  // A tree line: depth times the indentation (at most MaxIndentDepth times), then the name.
  static NUVUnicodeString TreeLine(const NUVUnicodeString& name, int depth);
  static NUVUnicodeString TreeLine(const Line& line) { return TreeLine(line.name, line.depth); }
  // The DLName name of a tree line: the line without its leading blanks.
  static NUVUnicodeString NameOfLine(const NUVUnicodeString& line);

  // A level of a walk: a DLName and the way to it from the walk's start.
  class Level {
  public:
    // The level's DLName; empty for the level of the root DLNames.
    const NUVUnicodeString& DLName() const;
    // 0 for the walk's start, 1 for its sub-DLNames, ...
    int Depth() const { return depth_; }
    // The DLName path of the level: the names from the start down to it joined by "/" ("" for the
    // level of the roots, "A", "A/B"); built on each call.
    NUVUnicodeString Path() const;

  private:
    friend class NUVFmuDLNameTree;
    struct Frame;
    Level(const std::vector<Frame>& frames, int depth) : frames_(frames), depth_(depth) {}
    const std::vector<Frame>& frames_;
    int depth_;
  };
  // What a walk does at each DLName: told the level it is a sub-DLName of, and whether to walk below it.
  using Visit = std::function<bool(const Level& level, const NUVUnicodeString& subDLName)>;
  // Told after every sub-DLName of a level was visited (and walked), deepest first, the start last.
  using Leave = std::function<void(const Level& level)>;
  // Walks depth first below start (empty: from the root DLNames), the sub-DLNames of each level in
  // the registry's order, each DLName visited before its own sub-DLNames. A DLName met before (the
  // start included) is neither visited nor walked again; a level whose sub-list fails has none.
  static void Walk(const NUVUnicodeString& start, const Visit& visit, const Leave& leave = nullptr);
  // The tree as one state of the registry, read with one call (a search over thousands of DLNames
  // asks the registry nothing per DLName): a walk over it meets what Walk meets, in the same order,
  // and its folders are FolderOf's, for the registry as it was when the snapshot was taken.
  class Snapshot {
  public:
    // Reads the snapshot; one that the registry could not give holds no DLName.
    static Snapshot Take();
    // FolderOf(dlname) for the registry as it was.
    std::optional<NUVUnicodeString> FolderOf(const NUVUnicodeString& dlname) const;

  private:
    friend class NUVFmuDLNameTree;
    struct Data;
    std::shared_ptr<const Data> data_;
  };
  // Walk, over the snapshot.
  static void Walk(const Snapshot& snapshot, const NUVUnicodeString& start, const Visit& visit,
                   const Leave& leave = nullptr);
  // Every DLName below dlname at any depth, each before its own sub-DLNames, each once, without
  // dlname itself.
  static NUVListValNUVUnicodeString Descendants(const NUVUnicodeString& dlname);

  // The physical folder of a DLName on the running platform (empty for a DLName without one);
  // nothing when the registry gives none.
  static std::optional<NUVUnicodeString> FolderOf(const NUVUnicodeString& dlname);
  // The logical path of a DLName or physical folder, with file placed in it when given; nothing when
  // it cannot be composed.
  static std::optional<NUVUnicodeString> LogicalPathOf(const NUVUnicodeString& dlnameOrFolder,
                                                       const NUVUnicodeString* file = nullptr);
  // The logical path of a name typed or chosen in dlname: a bare name is placed in dlname; a name
  // that carries its own folder is placed in that folder, composed from its name and extension (no
  // trailing "." for a name without extension).
  static std::optional<NUVUnicodeString> LogicalPathOfName(const NUVUnicodeString& dlname,
                                                           const NUVUnicodeString& name);
  // The printable form of a path (a DLName's logical path prints as its name); nothing on failure.
  static std::optional<NUVUnicodeString> PrintableOf(const NUVUnicodeString& path);

private:
  // The walk of Walk, each level's sub-DLNames given by fill.
  static void WalkWith(const NUVUnicodeString& start, const Visit& visit, const Leave& leave,
                       const std::function<void(Level::Frame& frame)>& fill);
};

struct NUVFmuDLNameTree::Level::Frame {
  NUVUnicodeString dlname;
  std::vector<NUVUnicodeString> subDLNames;
  const std::vector<NUVUnicodeString>* shared = nullptr;   // a snapshot's list, walked instead
  std::size_t next = 0;
  const std::vector<NUVUnicodeString>& Subs() const { return shared ? *shared : subDLNames; }
};
