#!/usr/bin/env bash
# bench/registry.sh
# The DLName registry's commands as whole processes, each against the tools a user would otherwise use:
#   - nuvhost dlnames import of 100,000 definitions into an empty store, against sort + sync -d of the
#     same lines (the lines read, ordered and written to disk);
#   - the cost of a line of that import, from 10,000 to 200,000 lines: (time - the program's start) per
#     line, which must stay flat;
#   - the configuration page's import of a search-order file of 10,000 lines (nuvhost configure, driven
#     from the console), against the batch import of the same definitions;
#   - one nuvhost dlnames add into a store of 100,000 DLNames, against nuvhost --version (the program's
#     start alone).
# The changes one by one (on disk and on tmpfs) are measured in process by NUVRegistryBench.
# Pinned to cores 9-10 when the machine has them (NUV_BENCH_CORES overrides); the workspace is made
# under ${TMPDIR:-/tmp} (on disk here) or in $NUV_BENCH_REGISTRY_DIR when set, and removed at the end.
set -euo pipefail
. "$(dirname "$0")/peers/lib.sh"

nuvhost=$NUV_BENCH_BIN/nuvhost
[ -x "$nuvhost" ] && [ -x "$NUV_PAIR" ] || { echo "registry.sh: build the bench preset first" >&2; exit 1; }

cores=${NUV_BENCH_CORES:-}
if [ -z "$cores" ]; then
  if [ "$(nproc)" -ge 11 ]; then cores=9-10; label="2 cores"
  elif [ "$(nproc)" -ge 2 ]; then cores=0-1; label="2 cores"
  else cores=0; label="1 core"; fi
else
  label="cores $cores"
fi
pin=(taskset -c "$cores")

nuv_workspace NUV_BENCH_REGISTRY_DIR nuvregistry
work=$NUV_WORK
export NUV_HOME=$work/home NUV_DLNAME_STORE=$work/store
unset NUVReferenceSettingPath
mkdir -p "$NUV_HOME"
runs=${NUV_BENCH_RUNS:-9}

# An import file of N definitions: four roots, three sub-DLNames a DLName, parents first; each
# DLName's Unix folder is its own folder below the workspace.
make_import() {
  awk -v n="$1" -v w="$work/folders" 'BEGIN {
    print "# DLName export: name, Unix folder, Windows folder, parent, lock (V, O or R), tab-separated; parents come before their sub-DLNames"
    for (i = 0; i < n; i++) {
      p = i < 4 ? "" : "D" int((i - 4) / 3)
      printf "D%d\t%s/D%d\tC:\\\\bench\\\\D%d\t%s\tV\n", i, w, i, i, p
    }
  }' >"$work/import-$1"
}
# An empty store (its header only), so that no demo workspace is made, and no journal.
empty_store="printf '# DLName store\\n' >'$NUV_DLNAME_STORE'; rm -f '$NUV_DLNAME_STORE.journal'"

for n in 10000 100000 200000; do make_import $n; done
# The folders exist from the first import on, for every timed run.
eval "$empty_store"
"$nuvhost" dlnames import "$work/import-200000" >/dev/null

# Import against sort + sync -d.
nuv_pair -n "$runs" -p "$empty_store; rm -f '$work/sorted'" -- "${pin[@]}" "$nuvhost" dlnames import "$work/import-100000" \
  --vs "${pin[@]}" sh -c "sort '$work/import-100000' >'$work/sorted' && sync -d '$work/sorted'"
import_ms=$PAIR_A_MS
nuv_target "import 100,000 lines vs sort + sync -d, $label" "$PAIR_RATIO" ratio "<=" 10
echo "  import ${PAIR_A_MS} ms (${PAIR_A_KB} KB), sort + sync -d ${PAIR_B_MS} ms (${PAIR_B_KB} KB)"

# The cost of a line, flat from 10,000 to 200,000 lines.
nuv_pair -n "$runs" -- "${pin[@]}" "$nuvhost" --version
start_ms=$PAIR_A_MS
nuv_pair -n "$runs" -p "$empty_store" -- "${pin[@]}" "$nuvhost" dlnames import "$work/import-10000"
small_ms=$PAIR_A_MS
nuv_pair -n "$runs" -p "$empty_store" -- "${pin[@]}" "$nuvhost" dlnames import "$work/import-200000"
large_ms=$PAIR_A_MS
per_line() { awk -v t="$1" -v s="$start_ms" -v n="$2" 'BEGIN { printf "%.2f", (t - s) * 1000 / n }'; }
small_us=$(per_line "$small_ms" 10000)
large_us=$(per_line "$large_ms" 200000)
growth=$(awk -v a="$small_us" -v b="$large_us" 'BEGIN { printf "%.2f", b / a }')
nuv_target "import cost a line, 200,000 vs 10,000 lines, $label" "$growth" ratio "<=" 1.1
echo "  a line: ${small_us} us at 10,000, ${large_us} us at 200,000 (start ${start_ms} ms taken off)"
echo "  import 100,000 lines: $(per_line "$import_ms" 100000) us a line"

# The configuration page's import of a search-order file of 10,000 lines (the same definitions), as a
# user runs it in the console, against the batch import.
awk -v n=10000 -v w="$work/folders" 'BEGIN {
  for (i = 0; i < n; i++) {
    p = i < 4 ? "" : "D" int((i - 4) / 3) ";"
    printf "D%d;C:\\bench\\D%d;%s/D%d;%s\n", i, i, w, i, p
  }
}' >"$work/search-order-10000"
printf 'press Import\nfile %s\nok\n' "$work/search-order-10000" >"$work/configure-script"
eval "$empty_store"
"$nuvhost" configure <"$work/configure-script" >/dev/null
"$nuvhost" dlnames list | awk 'END { if (NR != 10000) { print "registry.sh: the configuration page imported " NR " DLNames, not 10000" > "/dev/stderr"; exit 1 } }'
nuv_pair -n "$runs" -i "$work/configure-script" -p "$empty_store" -- "${pin[@]}" "$nuvhost" configure \
  --vs "${pin[@]}" "$nuvhost" dlnames import "$work/import-10000"
nuv_target "configuration page import, 10,000 lines, vs batch import, $label" "$PAIR_RATIO" ratio "<=" 3
echo "  configuration page ${PAIR_A_MS} ms (${PAIR_A_KB} KB), batch import ${PAIR_B_MS} ms (${PAIR_B_KB} KB)"

# One add into a store of 100,000 DLNames against the program's start. Before every run the journal
# goes, so every add is a change of the same store.
eval "$empty_store"
"$nuvhost" dlnames import "$work/import-100000" >/dev/null
"$nuvhost" dlnames add Added "$work/folders/Added" 'C:\bench\Added' D7 >/dev/null
nuv_pair -n "$runs" -p "rm -f '$NUV_DLNAME_STORE.journal'" -- \
  "${pin[@]}" "$nuvhost" dlnames add Added "$work/folders/Added" 'C:\bench\Added' D7 --vs "${pin[@]}" "$nuvhost" --version
nuv_target "one dlnames add, store of 100,000, vs --version, $label" "$PAIR_RATIO" ratio "<=" 5
echo "  add ${PAIR_A_MS} ms (${PAIR_A_KB} KB), --version ${PAIR_B_MS} ms (${PAIR_B_KB} KB)"
if [ -n "${NUV_BENCH_OTHER_NUVHOST:-}" ]; then
  # Another build's start beside this one's (the program's start may change under this benchmark).
  nuv_pair -n "$runs" -- "${pin[@]}" "$NUV_BENCH_OTHER_NUVHOST" --version --vs "${pin[@]}" "$nuvhost" --version
  echo "  --version: $NUV_BENCH_OTHER_NUVHOST ${PAIR_A_MS} ms, this build ${PAIR_B_MS} ms"
fi
