# bench/peers/lib.sh
# What the whole-process benchmarks (bench/*.sh) share: the programs built by the bench preset,
# a pair of commands timed as whole processes, and a target written to the run's table.
# Sourced, not run: scripts/bench runs bench/*.sh with NUV_BENCH_TARGETS naming its table file.

NUV_BENCH_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
NUV_BENCH_BIN=$NUV_BENCH_ROOT/build-bench/bin
NUV_PAIR=$NUV_BENCH_BIN/nuvpair

# nuv_pair [NUVPAIR-OPTION...] -- COMMAND-A... [--vs COMMAND-B...]
# Times both commands as whole processes, interleaved (see bench/peers/nuvpair.c); sets
# PAIR_A_MS, PAIR_B_MS, PAIR_RATIO, PAIR_A_KB and PAIR_B_KB. Fails when a run fails.
nuv_pair() {
  local line
  line=$("$NUV_PAIR" "$@") || return 1
  read -r PAIR_A_MS PAIR_B_MS PAIR_RATIO PAIR_A_KB PAIR_B_KB <<<"$line"
}

# nuv_target FIGURE VALUE UNIT COMPARISON LIMIT
# Prints the figure and appends it to the run's table: met when VALUE COMPARISON LIMIT holds
# (COMPARISON is <=, < or >=).
nuv_target() {
  local figure=$1 value=$2 unit=$3 comparison=$4 limit=$5 result
  if awk -v v="$value" -v l="$limit" -v c="$comparison" \
      'BEGIN { exit !((c == "<=" && v <= l) || (c == "<" && v < l) || (c == ">=" && v >= l)) }'; then
    result=met
  else
    result=missed
  fi
  printf '%-60s %10s %-6s %s %s  %s\n' "$figure" "$value" "$unit" "$comparison" "$limit" "$result"
  if [ -n "${NUV_BENCH_TARGETS:-}" ]; then
    printf '%s\t%s\t%s\t%s %s\t%s\n' "$figure" "$value" "$unit" "$comparison" "$limit" "$result" \
      >>"$NUV_BENCH_TARGETS"
  fi
}

# nuv_workspace KEPT-VARIABLE PREFIX
# Sets NUV_WORK to the benchmark's folder: the one $KEPT-VARIABLE names (made if missing, kept
# between runs), else a new PREFIX.XXXXXX under ${TMPDIR:-/tmp}, removed when the script ends.
nuv_workspace() {
  local kept=${!1:-}
  if [ -n "$kept" ]; then
    NUV_WORK=$kept
    mkdir -p "$NUV_WORK"
  else
    NUV_WORK=$(mktemp -d "${TMPDIR:-/tmp}/$2.XXXXXX")
    trap 'rm -rf "$NUV_WORK"' EXIT
  fi
}
