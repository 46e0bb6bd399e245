#!/usr/bin/env bash
# bench/start.sh
# A one-off command's start as a whole process: `nuvhost dlnames list` on the demo workspace, and
# `nuvhost --version` and `nuvhost --help`, each against `ls` of a small folder, pinned to one core.
# Then the commands that show a dialog and close it at once (File Selection on an empty folder's
# DLName, Save As, the DLName chooser) and a search that finds nothing, each against `ls` and
# against `nuvhost --version` (the host's own start: what a dialog adds to it).
# The workspace is made under ${TMPDIR:-/tmp} (or in $NUV_BENCH_START_HOME, kept) and removed after.
set -euo pipefail
source "$(dirname "$0")/peers/lib.sh"

nuvhost=$NUV_BENCH_BIN/nuvhost
[ -x "$nuvhost" ] || { echo "start: $nuvhost is not built (cmake --build --preset bench)" >&2; exit 1; }
nuv_workspace NUV_BENCH_START_HOME nuvstart
home=$NUV_WORK
# The core of the measurement: the last of the machine's when it has fewer than 12.
core=11
[ "$(nproc)" -gt $core ] || core=$(($(nproc) - 1))
# This shell is pinned, and so everything it starts: no taskset's own start in the times.
taskset -p -c "$core" $$ >/dev/null
export NUV_HOME=$home/workspace
unset NUV_DLNAME_STORE NUV_MODULE_PATH NUV_RESOURCE_PATH NUV_SETTINGS_MODE
"$nuvhost" dlnames list >/dev/null 2>&1 || { echo "start: nuvhost dlnames list failed" >&2; exit 1; }
# The peer: ls of a small folder (the demo's sample files).
small=$NUV_HOME/demo/projects
[ -d "$small" ] || small=$NUV_HOME

runs=${NUV_BENCH_START_RUNS:-31}
for row in "dlnames list" "--version" "--help"; do
  read -r -a words <<<"$row"
  nuv_pair -n "$runs" -- "$nuvhost" "${words[@]}" --vs ls "$small"
  echo "nuvhost $row: $PAIR_A_MS ms ($PAIR_A_KB KB), ls: $PAIR_B_MS ms ($PAIR_B_KB KB)"
  nuv_target "start: nuvhost $row vs ls, core $core" "$PAIR_RATIO" "x" "<=" 3
done

# A DLName of an empty folder for File Selection (Save As opens in the folder of the last one).
mkdir -p "$home/empty"
"$nuvhost" dlnames add BENCHEMPTY "$home/empty" 'C:\benchempty' >/dev/null 2>&1 ||
  { echo "start: nuvhost dlnames add failed" >&2; exit 1; }
for row in "open --from BENCHEMPTY --cancel" "save-as --cancel" "choose-dlname --cancel" "search x"; do
  read -r -a words <<<"$row"
  "$nuvhost" "${words[@]}" >/dev/null 2>&1 || { echo "start: nuvhost $row failed" >&2; exit 1; }
  nuv_pair -n "$runs" -- "$nuvhost" "${words[@]}" --vs ls "$small"
  echo "nuvhost $row: $PAIR_A_MS ms ($PAIR_A_KB KB), ls: $PAIR_B_MS ms ($PAIR_B_KB KB)"
  nuv_target "start: nuvhost $row vs ls, core $core" "$PAIR_RATIO" "x" "<=" 3
  nuv_pair -n "$runs" -- "$nuvhost" "${words[@]}" --vs "$nuvhost" --version
  echo "nuvhost $row: $PAIR_A_MS ms, nuvhost --version: $PAIR_B_MS ms"
  nuv_target "start: nuvhost $row vs nuvhost --version, core $core" "$PAIR_RATIO" "x" "<=" 2
done
