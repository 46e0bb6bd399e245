#!/usr/bin/env bash
# Every command nuvhost --help lists is in the manual page and in the bash completion, with each of
# its options: the completion offers the command, its subcommand and its options, and the DLNames of
# the store for a DLName option (without making a workspace where there is none); the manual page
# names each command and option and reads without warnings.
#
# usage: NUVDocsTest.sh BIN-DIR SHARE-DIR
set -euo pipefail
nuvhost=$1/nuvhost
man=$2/man/man1/nuvhost.1
completion=$2/bash-completion/completions/nuvhost
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvdocs.XXXXXX")
trap 'rm -rf "$work"' EXIT
export NUV_HOME=$work/home
unset NUV_DLNAME_STORE
failed=0
fail() { echo "docs test: $*" >&2; failed=1; }
for f in "$man" "$completion"; do [ -f "$f" ] || { echo "docs test: $f is missing" >&2; exit 1; }; done

# The completions bash offers for the last of the words after nuvhost, one a line.
completions() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _nuvhost; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$nuvhost" "$@"
}
offers() {  # offers WORD WORDS...: the completion of WORDS offers WORD
  local word=$1
  shift
  # grep reads every line: one that stopped at the first match could end the writer early, and
  # pipefail would take that for a failure.
  completions "$@" | grep -xF -- "$word" >/dev/null || fail "the completion of '$*' does not offer $word"
}
roff() { printf '%s' "${1//-/\\-}"; }

mapfile -t commands < <("$nuvhost" --help | sed -n '/^Commands/,/^$/p' |
  sed -n 's/^  \([a-z][a-z-]*\( [a-z][a-z-]*\)\?\)\( .*\)\?$/\1/p')
[ ${#commands[@]} -gt 10 ] || { echo "docs test: nuvhost --help lists ${#commands[@]} commands" >&2; exit 1; }
for command in "${commands[@]}"; do
  read -r -a words <<<"$command"
  offers "${words[0]}" ""
  [ ${#words[@]} = 2 ] && offers "${words[1]}" "${words[0]}" ""
  grep -qxF ".B nuvhost $(roff "$command")" "$man" || fail "the manual page has no command $command"
  mapfile -t options < <("$nuvhost" "${words[@]}" --help | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p')
  [ ${#options[@]} -gt 0 ] || fail "nuvhost $command --help lists no option"
  for option in "${options[@]}"; do
    offers "$option" "${words[@]}" --
    [ "$option" = --help ] || grep -qF "\\fB$(roff "$option")\\fR" "$man" || fail "the manual page has no option $option"
  done
done
for option in $("$nuvhost" --help | sed -n '/^Options/,/^$/s/^  \(--[a-z][a-z-]*\).*/\1/p'); do
  offers "$option" --
  grep -qF "\\fB$(roff "$option")\\fR" "$man" || fail "the manual page has no option $option of nuvhost"
done

# A DLName option's value: the DLNames of the store; none, and no workspace made, without a store.
completions open --from "" >/dev/null
[ ! -e "$NUV_HOME" ] || fail "completing a DLName made the workspace $NUV_HOME"
"$nuvhost" dlnames list >/dev/null 2>&1  # the demo workspace
offers PROJECTS open --from P
offers LIBRARY choose-dlname --title T --from ""

if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
fi
[ $failed = 0 ] && echo "docs test: ok (${#commands[@]} commands)"
exit $failed
