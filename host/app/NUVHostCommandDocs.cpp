// NUVHostCommandDocs.cpp
// nuvhost's manual page and bash completion, written from the command table that --help reads, so
// they name the same commands and options.
#include <set>
#include <string>
#include <vector>

#include "NUVHostCommandTable.h"

namespace {

// text as roff reads it in a line of running text: backslashes and dashes escaped, a line that
// would start a request protected.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  std::string protectedText;
  std::size_t start = 0;
  while (start <= out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line = "\\&" + line;
    protectedText += line;
    if (end < out.size()) protectedText += "\n";
    start = end + 1;
  }
  return protectedText;
}

// "[\fB--from\fR \fIDLNAME\fR]" for each option of a command.
std::string OptionsSynopsis(const std::vector<NUVHostOption>& options) {
  std::string text;
  for (const NUVHostOption& o : options)
    text += " [\\fB" + Roff(o.name) + "\\fR" + (o.TakesValue() ? " \\fI" + Roff(o.value) + "\\fR" : "") + "]";
  return text;
}

// A tagged paragraph for each "  NAME  text" line of a help section (deeper lines continue it).
std::string TaggedLines(const std::string& section) {
  std::string out;
  std::size_t start = section.find('\n');  // after the section's heading
  bool open = false;
  while (start != std::string::npos && start + 1 < section.size()) {
    ++start;
    std::size_t end = section.find('\n', start);
    if (end == std::string::npos) end = section.size();
    const std::string line = section.substr(start, end - start);
    const std::size_t text = line.find_first_not_of(' ');
    if (text == 2) {  // a new entry: its name, then its text after the blanks
      const std::size_t nameEnd = line.find(' ', 2);
      const std::string name = line.substr(2, nameEnd == std::string::npos ? std::string::npos : nameEnd - 2);
      const std::size_t rest = nameEnd == std::string::npos ? std::string::npos : line.find_first_not_of(' ', nameEnd);
      out += ".TP\n.B " + Roff(name) + "\n" + (rest == std::string::npos ? "" : Roff(line.substr(rest)) + "\n");
      open = true;
    } else if (open && text != std::string::npos) {
      out += Roff(line.substr(text)) + "\n";
    }
    start = end;
  }
  return out;
}

std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// The words of a list, blank-separated, for a bash word list.
std::string Words(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// What a value of an option is completed with: "file", "dlname" or nothing.
std::string ValueKind(const NUVHostOption& o) {
  if (o.value.find("DLNAME") != std::string::npos) return "dlname";
  for (const char* word : {"FILE", "FOLDER", "PATH"})
    if (o.value.find(word) != std::string::npos) return "file";
  return "";
}

// text without the line ends that close it: roff makes a blank line of an empty one.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

std::string NUVHostManualPage(const NUVHostCommand& host, const std::vector<NUVHostCommand>& table,
                              const NUVHostHelpTexts& texts, const std::string& version) {
  std::string page = ".TH NUVHOST 1 \"\" \"nuvhost " + Roff(version) + "\" \"User Commands\"\n";
  page += ".SH NAME\nnuvhost \\- the host application of the DLName file menu\n";
  page += ".SH SYNOPSIS\n.B nuvhost\n[\\fIOPTION\\fR...] [\\fICOMMAND\\fR [\\fIARGUMENT\\fR...]]\n";
  page += ".SH DESCRIPTION\n" + Roff(Trimmed(texts.description)) + "\n";
  page += ".SH OPTIONS\n";
  std::vector<NUVHostOption> options = host.options;
  options.push_back({"--help", "", "this text"});
  for (const NUVHostOption& o : options)
    page += ".TP\n\\fB" + Roff(o.name) + "\\fR" + (o.TakesValue() ? "=\\fI" + Roff(o.value) + "\\fR" : "") + "\n" +
            Roff(o.help) + "\n";
  page += ".SH COMMANDS\n\\fBnuvhost\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR tells more of each.\n";
  for (const NUVHostCommand& c : table) {
    std::string synopsis = OptionsSynopsis(c.options) + (c.usage.empty() ? "" : " \\fI" + Roff(c.usage) + "\\fR");
    if (!synopsis.empty()) synopsis = synopsis.substr(1) + "\n.br\n";  // without its leading blank
    page += ".TP\n.B nuvhost " + Roff(c.name) + "\n" + synopsis + Roff(c.summary) + "\n";
    if (c.options.empty()) continue;
    page += ".RS\n";
    for (const NUVHostOption& o : c.options)
      page += ".TP\n\\fB" + Roff(o.name) + "\\fR" + (o.TakesValue() ? " \\fI" + Roff(o.value) + "\\fR" : "") + "\n" +
              Roff(o.help) + "\n";
    page += ".RE\n";
  }
  page += ".SH EXIT STATUS\n" + TaggedLines(texts.exitStatus);
  page += ".SH ENVIRONMENT\n" + TaggedLines(texts.environment);
  if (!texts.note.empty()) page += ".SH NOTES\n" + Roff(Trimmed(texts.note)) + "\n";
  return page;
}

std::string NUVHostBashCompletion(const NUVHostCommand& host, const std::vector<NUVHostCommand>& table) {
  std::vector<std::string> hostOptions = {"--help"}, valuedHostOptions, fileHostOptions;
  for (const NUVHostOption& o : host.options) {
    hostOptions.push_back(o.name);
    if (o.TakesValue()) valuedHostOptions.push_back(o.name);
    if (ValueKind(o) == "file") fileHostOptions.push_back(o.name);
  }
  std::vector<std::string> firstWords;
  std::set<std::string> seen;
  for (const NUVHostCommand& c : table)
    if (seen.insert(FirstWord(c.name)).second) firstWords.push_back(FirstWord(c.name));

  std::string script =
      "# bash completion for nuvhost: its options, commands, subcommands, each command's options, and\n"
      "# the values of those that name a file or a DLName. Written by nuvhost --bash-completion from the\n"
      "# table of commands that nuvhost --help shows.\n"
      "\n"
      "# The DLNames of the store, only when the store exists (completing never makes a workspace).\n"
      "_nuvhost_dlnames() {\n"
      "  local home=${NUV_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/nuvhost}\n"
      "  local store=${NUV_DLNAME_STORE:-$home/dlnames}\n"
      "  [ -f \"$store\" ] || return 0\n"
      "  \"${COMP_WORDS[0]}\" dlnames list 2>/dev/null | cut -f 1\n"
      "}\n"
      "\n"
      "_nuvhost() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local IFS=$'\\n'\n"
      "  COMPREPLY=()\n"
      "  # nuvhost's own options come before the command.\n"
      "  local i=1\n"
      "  while [ \"$i\" -lt \"$COMP_CWORD\" ]; do\n"
      "    case ${COMP_WORDS[i]} in\n";
  if (!valuedHostOptions.empty())
    script += "      " + [&] {
      std::string alternatives;
      for (const std::string& o : valuedHostOptions) alternatives += (alternatives.empty() ? "" : "|") + o;
      return alternatives;
    }() + ") i=$((i + 2)) ;;\n";
  script +=
      "      --) i=$((i + 1)); break ;;\n"
      "      -*) i=$((i + 1)) ;;\n"
      "      *) break ;;\n"
      "    esac\n"
      "  done\n";
  if (!fileHostOptions.empty()) {
    script += "  case $prev in\n    ";
    for (std::size_t k = 0; k < fileHostOptions.size(); ++k) script += (k ? "|" : "") + fileHostOptions[k];
    script += ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n  esac\n";
  }
  script +=
      "  if [ \"$i\" -ge \"$COMP_CWORD\" ]; then\n"
      "    case $cur in\n"
      "      -*) COMPREPLY=($(IFS=' '; compgen -W \"" + Words(hostOptions) + "\" -- \"$cur\")) ;;\n"
      "      *) COMPREPLY=($(IFS=' '; compgen -W \"" + Words(firstWords) + "\" -- \"$cur\")) ;;\n"
      "    esac\n"
      "    return\n"
      "  fi\n"
      "  local command=${COMP_WORDS[i]}\n"
      "  case $command in\n";
  for (const std::string& group : firstWords) {
    std::vector<std::string> subcommands;
    for (const NUVHostCommand& c : table)
      if (c.name.rfind(group + " ", 0) == 0) subcommands.push_back(c.name.substr(group.size() + 1));
    if (subcommands.empty()) continue;
    script += "    " + group + ")\n"
              "      if [ $((i + 1)) -eq \"$COMP_CWORD\" ]; then\n"
              "        COMPREPLY=($(IFS=' '; compgen -W \"" + Words(subcommands) + " --help\" -- \"$cur\"))\n"
              "        return\n"
              "      fi\n"
              "      command=\"$command ${COMP_WORDS[i+1]}\" ;;\n";
  }
  script += "  esac\n  local options=\"--help\" files=\"\" dlnames=\"\"\n  case $command in\n";
  for (const NUVHostCommand& c : table) {
    std::vector<std::string> names = {"--help"}, files, dlnames;
    for (const NUVHostOption& o : c.options) {
      names.push_back(o.name);
      if (ValueKind(o) == "file") files.push_back(o.name);
      if (ValueKind(o) == "dlname") dlnames.push_back(o.name);
    }
    script += "    \"" + c.name + "\") options=\"" + Words(names) + "\" files=\"" + Words(files) + "\" dlnames=\"" +
              Words(dlnames) + "\" ;;\n";
  }
  script +=
      "  esac\n"
      "  if [[ \" $files \" == *\" $prev \"* ]]; then COMPREPLY=($(compgen -f -- \"$cur\")); return; fi\n"
      "  if [[ \" $dlnames \" == *\" $prev \"* ]]; then COMPREPLY=($(compgen -W \"$(_nuvhost_dlnames)\" -- \"$cur\")); return; fi\n"
      "  case $cur in\n"
      "    -*) COMPREPLY=($(IFS=' '; compgen -W \"$options\" -- \"$cur\")) ;;\n"
      "    *) COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
      "  esac\n"
      "}\n"
      "complete -F _nuvhost nuvhost\n";
  return script;
}
