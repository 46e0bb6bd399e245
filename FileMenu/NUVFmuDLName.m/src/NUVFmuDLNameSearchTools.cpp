// NUVFmuDLNameSearchTools.cpp
// The tools "search", "options" and "search-dialog".
#include "NUVFmuDLNameSearchTools.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "NUVDLNameRegistry.h"
#include "NUVDlgCheckButton.h"
#include "NUVDlgEditor.h"
#include "NUVDlgPushButton.h"
#include "NUVEnv.h"
#include "NUVFmuDLNameTree.h"
#include "NUVFmuDLNameAdminController.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuDLNameToolOutput.h"
#include "NUVFmuDLNameToolsFileView.h"
#include "NUVPrintable.h"
#include "NUVRelease.h"
#include "NUVTrace.h"

namespace {

using Controller = NUVFmuDLNameAdminController;

struct SearchArguments {
  bool files = false;
  bool subDLNames = false;
  bool caseSensitive = false;
  bool paths = false;
  bool hasFrom = false;
  std::string from;
  std::string pattern;
  bool hasPattern = false;
};

// Reads the options; false (with reason) for an unknown option or a missing value.
bool ParseSearchArguments(int argc, const char* const* argv, bool wantPattern, SearchArguments& a, std::string& reason) {
  int i = 1;
  for (; i < argc && argv[i]; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") { ++i; break; }
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) break;
    if (arg == "--files") { a.files = true; continue; }
    if (wantPattern && arg == "--sub-dlnames") { a.subDLNames = true; continue; }
    if (wantPattern && arg == "--case-sensitive") { a.caseSensitive = true; continue; }
    if (wantPattern && arg == "--paths") { a.paths = true; continue; }
    if (arg == "--from") {
      if (i + 1 >= argc || !argv[i + 1]) { reason = "--from needs a DLName"; return false; }
      a.hasFrom = true;
      a.from = argv[++i];
      continue;
    }
    reason = "unknown option " + arg;
    return false;
  }
  if (wantPattern) {
    if (i >= argc || !argv[i]) { reason = "a pattern is needed"; return false; }
    a.pattern = argv[i++];
    a.hasPattern = true;
  }
  if (i < argc && argv[i]) { reason = std::string("unexpected argument ") + argv[i]; return false; }
  return true;
}

// A field of a result line, escaped as every report escapes names (NUVPrintable.h), so that a name
// holding a tab, a newline or a terminal's control keeps the line and its fields whole.
std::string Escaped(const NUVUnicodeString& text) { return NUVEscapedText(text); }

// Appends a field, escaped as Escaped writes it: a field of printable ASCII other than the
// backslash (nearly every name) is copied unit by unit, any other goes through Escaped. The test and
// the copy are two plain loops over the units, which the compiler turns into vector code.
void AppendEscaped(std::string& line, const NUVUnicodeString& text) {
  const std::u16string& units = text.Units();
  const char16_t* from = units.data();
  const std::size_t count = units.size();
  unsigned plain = 1;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned unit = from[i];
    plain &= static_cast<unsigned>(unit - 0x20u <= 0x7Eu - 0x20u) & static_cast<unsigned>(unit != 0x5Cu);
  }
  if (!plain) {
    line += Escaped(text);
    return;
  }
  const std::size_t start = line.size();
  line.resize(start + count);
  char* to = line.data() + start;
  for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<char>(from[i]);
}

// The results, a line each, handed to the host in blocks of about 64 KiB rather than a line at a time.
class ResultWriter {
public:
  explicit ResultWriter(const NUVFmuDLNameToolOutput& out) : out_(out) { block_.reserve(kBlock + 4096); }
  ~ResultWriter() { Flush(); }
  ResultWriter(const ResultWriter&) = delete;
  ResultWriter& operator=(const ResultWriter&) = delete;

  std::string& Block() { return block_; }
  // Called after each line: hands the block over once it is full.
  void LineDone() {
    if (block_.size() >= kBlock) Flush();
  }
  void Flush() {
    if (block_.empty()) return;
    out_(block_);
    block_.clear();
  }

private:
  static constexpr std::size_t kBlock = 64 * 1024;
  const NUVFmuDLNameToolOutput& out_;
  std::string block_;
};

const char* KindText(int kind) {
  switch (kind) {
    case NUVFmuDLNameToolsFileView::DLNameKind: return "DLName";
    case NUVFmuDLNameToolsFileView::FileKind: return "file";
    default: return "entry";
  }
}

// Does nothing when the dialog has no check button under key.
void SetCheck(NUVDialog* dialog, const char* key, bool on) {
  if (auto* button = dialog->FindAs<NUVDlgCheckButton>(key)) button->SetState(on ? NUVDlgCheckButton::On : NUVDlgCheckButton::Off, 0);
}

// The search dialog opened on its own: its opener is a command it carries, which writes the report
// and releases the dialog, as an opener does.
class StandaloneSearch : public NUVFmuDLNameSearch {
public:
  // The base gets a null father because opener_, a member, is not yet constructed while the base
  // constructor runs; SetFather hands it over just after.
  StandaloneSearch(NUVStyle style, NUVFmuDLNameToolOutput out) : NUVFmuDLNameSearch(nullptr, "Search", style) {
    SetFather(&opener_);
    // out is captured by value: the report comes after the function that opened the dialog has
    // returned, when its own out is gone.
    opener_.AddAnalyseNotificationCB(this, GetFileSelectedNotification(),
                                     [this, out](NUVCommand*, NUVNotification*, NUVCommandClientData) {
                                       const NUVFmuDLNameSearch_SearchNotification* n = GetFileSelectedNotification();
                                       out("search result: " + std::to_string(n->GetCount()) + " row(s)\n");
                                       // The report's lists count from 1: two rows are read at [1]
                                       // and [2].
                                       for (int i = 1; i <= n->GetCount(); ++i)
                                         out("result: " + Escaped(n->GetDLNameList()[i]) + "\t" +
                                             Escaped(n->GetFileNameList()[i]) + "\n");
                                       // Destruction is delayed because this callback is still
                                       // running on behalf of opener_, a member of the object to
                                       // be destroyed.
                                       RequestDelayedDestruction();
                                     });
  }

private:
  NUVCommand opener_;
};

struct OptionName {
  const char* name;
  Controller::Option option;
};
// The order here is the order in which "options" lists them, and NameOf and FindOption both read
// this table, so an option added here is listed and accepted at once.
constexpr OptionName kOptionNames[] = {
    {"dlnames-only", Controller::DLNameOnly},
    {"sub-dlnames", Controller::SubDLName},
    {"case-sensitive", Controller::OptCases},
    {"root-dlnames", Controller::RootDLName},
};

// Takes either the tool's name or the setting name, in exact case. option is left as it was when
// nothing matches.
bool FindOption(const std::string& name, Controller::Option& option) {
  for (const OptionName& o : kOptionNames)
    if (name == o.name || name == Controller::GetSettingName(o.option)) {
      option = o.option;
      return true;
    }
  return false;
}

const char* NameOf(Controller::Option option) {
  for (const OptionName& o : kOptionNames)
    if (o.option == option) return o.name;
  return "?";
}

bool IsDLName(const std::string& name) { return NUVFmuDLNameTree::IsDLName(NUVUnicodeString::FromUtf8(name)); }

bool ParseSwitch(const std::string& text, unsigned char& value) {
  if (text == "on" || text == "1") { value = 1; return true; }
  if (text == "off" || text == "0") { value = 0; return true; }
  return false;
}

// NUVHResultText may answer text held in buffer, so the string is built from it before the
// function returns.
std::string ResultText(HRESULT rc) {
  char buffer[16];
  if (rc == NUV_E_LOCKED) return "the option is locked at the reference level";
  if (rc == NUV_E_ACCESS_DENIED) return "refused: administrator mode (--admin) and NUVReferenceSettingPath are needed";
  return std::string("failed with ") + NUVHResultText(rc, buffer);
}

const char kOptionsUsage[] =
    "usage: nuvhost options [set NAME on|off | lock NAME on|off | unlock NAME]; NAME: dlnames-only, sub-dlnames, "
    "case-sensitive, root-dlnames";

// Why the words after "options" are no request: the first word that is wrong.
std::string OptionsUsageProblem(int argc, const char* const* argv, const std::string& verb) {
  // The tests run in this order so that each word is looked at only once argc shows it is there.
  if (verb != "set" && verb != "lock" && verb != "unlock") return "unknown subcommand " + verb;
  // Counts word 0 as well: "options unlock NAME" is 3 words, "options set NAME on" is 4.
  const int wanted = verb == "unlock" ? 3 : 4;
  Controller::Option option = Controller::DLNameOnly;
  if (argc < 3) return verb + " needs an option name";
  if (!FindOption(argv[2], option)) return std::string("unknown search option ") + argv[2];
  if (argc < wanted) return verb + " " + argv[2] + " needs on or off";
  if (argc > wanted) return std::string("unexpected argument ") + argv[wanted];
  // Reached only when verb, name and word count are right, which leaves the value as the wrong
  // word.
  return std::string("bad value ") + argv[3] + ", on or off is needed";
}

}  // namespace

namespace {

// The search's arguments; false (after the message to out) when they are no usable search.
bool ReadSearchArguments(int argc, const char* const* argv, const NUVFmuDLNameToolOutput& out, SearchArguments& a) {
  std::string reason;
  if (!ParseSearchArguments(argc, argv, true, a, reason)) {
    out.Fail(2, "search: " + reason +
                    " (usage: nuvhost search [--files] [--sub-dlnames] [--case-sensitive] [--from DLNAME] [--paths] PATTERN)");
    return false;
  }
  if (a.pattern.empty()) {
    out.Fail(2, "search: an empty pattern finds nothing");
    return false;
  }
  return true;
}

}  // namespace

int NUVFmuDLNameSearchToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context) {
  SearchArguments a;
  // The null writer is for results, which a check has none of; the message still reaches error.
  return ReadSearchArguments(argc, argv, NUVFmuDLNameToolOutput(nullptr, error, context), a) ? 0 : 2;
}

int NUVFmuDLNameSearchToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context) {
  const NUVFmuDLNameToolOutput out(write, error, context);
  SearchArguments a;
  if (!ReadSearchArguments(argc, argv, out, a)) return 2;
  auto* search = new NUVFmuDLNameSearch(
      nullptr, "Search", a.files ? NUVFmuDLNameSearch::DLNamesAndFilesMode : NUVFmuDLNameSearch::DLNamesOnlyMode);
  search->SetSearchString(a.pattern.c_str());
  // The options as the user would check them in the dialog; one the site locked keeps the value
  // the dialog shows for it, and a request for the other value gets a note.
  const struct {
    Controller::Option option;
    const char* key;
    bool on;
  } wanted[] = {{Controller::DLNameOnly, "DLNameOnly", false},
                {Controller::SubDLName, "SubDLName", a.subDLNames},
                {Controller::OptCases, "CaseSensitif", a.caseSensitive},
                {Controller::RootDLName, "RootDLName", !a.hasFrom}};
  for (const auto& w : wanted) {
    auto* button = search->FindAs<NUVDlgCheckButton>(w.key);
    if (!button) continue;  // no such option in this mode
    if (!Controller::IsLocked(w.option)) {
      SetCheck(search, w.key, w.on);
      continue;
    }
    const bool locked = button->GetState() == NUVDlgCheckButton::On;
    if (locked != w.on) {
      // The note goes to the host's error output through its trace service: the module writes no
      // file itself.
      static NUVTrace notes("search", "STDERR", 256);
      notes.Write(std::string(NameOf(w.option)) + " is locked by the site: " + (locked ? "on" : "off"));
    }
  }
  search->SetSearchPath(a.from.c_str());
  search->SetNamesOnly(a.paths);   // paths are written, no size nor type

  int status = 0;
  auto* button = search->FindAs<NUVDlgPushButton>("Pb");
  if (a.hasFrom && !IsDLName(a.from)) {
    status = out.Fail(1, "search: no DLName is called " + a.from);
  } else if (!button || button->UserPress() != 1) {
    status = out.Fail(1, "search: the search could not be run");
  } else {
    ResultWriter writer(out);
    std::string& line = writer.Block();
    const int rows = search->GetShownRecordCount();
    // The records lie wherever they were made, and in sorted order each of their texts is a miss of
    // the processor's caches: they are asked for a few rows ahead, the record first, then where its
    // texts lie, then the texts, so that writing a row seldom waits for memory.
    constexpr int kAhead = 8;
    const auto record = [&](int row) { return row < rows ? search->GetShownRecord(row) : nullptr; };
    for (int row = 0; row < rows; ++row) {
      if (const NUVFmuDLNameToolsFileView* later = record(row + 3 * kAhead)) __builtin_prefetch(later);
      if (const NUVFmuDLNameToolsFileView* later = record(row + 2 * kAhead)) {
        __builtin_prefetch(later->GetName().Units().data());
        __builtin_prefetch(&later->GetLocation());
        __builtin_prefetch(&later->GetDLName());
      }
      if (const NUVFmuDLNameToolsFileView* later = record(row + kAhead)) {
        __builtin_prefetch(later->GetLocation().Units().data());
        __builtin_prefetch(later->GetDLName().Units().data());
        __builtin_prefetch(later->GetType().Units().data());
      }
      const NUVFmuDLNameToolsFileView* r = search->GetShownRecord(row);
      if (a.paths) {
        // A file's location ends in its name; a DLName's is the level it is found in.
        AppendEscaped(line, r->GetLocation());
        if (r->GetKind() == NUVFmuDLNameToolsFileView::DLNameKind) {
          if (!r->GetLocation().IsEmpty()) line += '/';
          AppendEscaped(line, r->GetName());
        }
        line += '\n';
        writer.LineDone();
        continue;
      }
      line += KindText(r->GetKind());
      line += '\t';
      AppendEscaped(line, r->GetName());
      line += '\t';
      AppendEscaped(line, r->GetLocation());
      line += '\t';
      AppendEscaped(line, r->GetDLName());
      line += '\t';
      AppendEscaped(line, r->GetSizeText());
      line += '\t';
      AppendEscaped(line, r->GetType());
      line += '\n';
      writer.LineDone();
    }
  }
  delete search;
  return status;
}

namespace {

// What "options" is asked: the words after "options", read. False (after the message to out) for
// words that are no request.
struct OptionsRequest {
  std::string verb;  // empty, "set", "lock" or "unlock"
  std::string name;
  Controller::Option option = Controller::DLNameOnly;
  unsigned char value = 0;
};

bool ReadOptionsRequest(int argc, const char* const* argv, const NUVFmuDLNameToolOutput& out, OptionsRequest& r) {
  // Moving both argc and argv on by one puts the verb back at index 1, for the tests below and for
  // OptionsUsageProblem alike.
  if (argc > 1 && argv[1] && std::strcmp(argv[1], "--") == 0) {  // "--" before the operands
    --argc;
    ++argv;
  }
  r.verb = argc > 1 && argv[1] ? argv[1] : "";
  r.name = argc > 2 && argv[2] ? argv[2] : "";
  // No verb is a request too: it lists the options.
  if (r.verb.empty()) return true;
  // The word count is tested before argv[3] is read, and ParseSwitch runs only for a known option.
  const bool set = (r.verb == "set" || r.verb == "lock") && argc == 4 && FindOption(r.name, r.option) &&
                   ParseSwitch(argv[3], r.value);
  if (set || (r.verb == "unlock" && argc == 3 && FindOption(r.name, r.option))) return true;
  out.Fail(2, "options: " + OptionsUsageProblem(argc, argv, r.verb) + " (" + kOptionsUsage + ")");
  return false;
}

}  // namespace

int NUVFmuDLNameOptionsToolCheck(int argc, const char* const* argv, NUVFmuDLNameHostWrite error, void* context) {
  OptionsRequest request;
  return ReadOptionsRequest(argc, argv, NUVFmuDLNameToolOutput(nullptr, error, context), request) ? 0 : 2;
}

int NUVFmuDLNameOptionsToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context) {
  const NUVFmuDLNameToolOutput out(write, error, context);
  OptionsRequest request;
  if (!ReadOptionsRequest(argc, argv, out, request)) return 2;
  const std::string& verb = request.verb;
  const std::string& name = request.name;
  if (verb.empty()) {
    for (const OptionName& o : kOptionNames) {
      // Stays 0, shown as "off", unless GetSetting puts 1 there.
      unsigned char value = 0;
      Controller::GetSetting(o.option, value);
      out(std::string(o.name) + "\t" + (value == 1 ? "on" : "off") + "\t" +
          (Controller::IsLocked(o.option) ? "locked" : "unlocked") + "\t" + Controller::GetSettingName(o.option) + "\n");
    }
    return 0;
  }
  // ReadOptionsRequest let through only "set", "lock" or "unlock" here, so exactly one of the
  // three calls runs.
  HRESULT rc = S_OK;
  if (verb == "set") rc = Controller::SetSetting(request.option, request.value);
  if (verb == "lock") rc = Controller::SetReferenceLock(request.option, true, request.value);
  if (verb == "unlock") rc = Controller::SetReferenceLock(request.option, false, 0);
  if (FAILED(rc)) {
    const char* site = NUVGetEnv("NUVReferenceSettingPath");
    // For a failed lock or unlock an unset or empty variable is named as the cause in place of the
    // result code.
    if (verb != "set" && (!site || !*site)) {
      return out.Fail(1, "options: " + name + ": a lock is set at the site's reference level: NUVReferenceSettingPath is not set");
    }
    return out.Fail(1, "options: " + name + ": " + ResultText(rc));
  }
  return 0;
}

int NUVFmuDLNameSearchDialogToolRun(int argc, const char* const* argv, NUVFmuDLNameHostWrite write, NUVFmuDLNameHostWrite error,
                               void* context) {
  const NUVFmuDLNameToolOutput out(write, error, context);
  SearchArguments a;
  std::string reason;
  if (!ParseSearchArguments(argc, argv, false, a, reason)) {
    return out.Fail(2, "search-dialog: " + reason + " (usage: nuvhost search-dialog [--files] [--from DLNAME])");
  }
  auto* search = new StandaloneSearch(
      a.files ? NUVFmuDLNameSearch::DLNamesAndFilesMode : NUVFmuDLNameSearch::DLNamesOnlyMode, out);
  search->SetSearchString("*");
  search->SetSearchPath(a.from.c_str());
  search->SetNamesOnly(a.paths);   // paths are written, no size nor type
  out("search dialog opened\n");
  return 0;
}
