#!/usr/bin/env bash
# bench/listing.sh
# Listing a folder of 100,000 files to the file dialog's sorted details list, as whole processes:
# `nuvhost open --from BIG --cancel` (the File Selection lists BIG's folder into its sorted details
# list, then Cancel) against the floor of such a listing written in C (bench/peers/nuvstatpass.c:
# readdir, then fstatat by 4 threads, or 1 on one core), every row written as text (the console's
# `show`) against `ls -l`, the memory per listed file above the empty dialog, and the listing with
# cold caches against the cold floor (when this machine lets the caches be dropped).
# The workspace is made under ${TMPDIR:-/tmp} (or in $NUV_BENCH_LISTING_DIR, kept between runs) and
# removed after. Cores: $NUV_BENCH_LISTING_CORES (default 1-4; fewer when the machine has fewer).
set -euo pipefail
source "$(dirname "$0")/peers/lib.sh"

nuvhost=$NUV_BENCH_BIN/nuvhost
floor=$NUV_BENCH_BIN/nuvstatpass
for program in "$nuvhost" "$floor" "$NUV_PAIR"; do
  [ -x "$program" ] || { echo "listing: $program is not built (cmake --build --preset bench)" >&2; exit 1; }
done
nuv_workspace NUV_BENCH_LISTING_DIR nuvlisting
work=$NUV_WORK
files=${NUV_BENCH_LISTING_FILES:-100000}
runs=${NUV_BENCH_LISTING_RUNS:-9}

# The cores: the first and the three after it, or as many as the machine has.
first=${NUV_BENCH_LISTING_CORES:-1-4}
first=${first%%-*}
cpus=$(nproc)
[ "$first" -lt "$cpus" ] || first=0
last=$((first + 3))
[ "$last" -lt "$cpus" ] || last=$((cpus - 1))
many=$((last - first + 1))
if [ $many -gt 1 ]; then cores="$first-$last"; else cores=$first; fi

# The folder: files of a few sizes (the list shows sizes in KB), named as a project's parts are.
big=$work/big
if [ ! -f "$big/.complete-$files" ]; then
  rm -rf "$big"
  mkdir -p "$big"
  (cd "$big" && seq -f 'part%06g.txt' 0 $((files - 1)) | xargs touch)
  for size in 1 3 10 40; do
    head -c $((size * 1024)) /dev/zero >"$big/part$(printf '%06d' $size).txt"
  done
  touch "$big/.complete-$files"
fi
mkdir -p "$work/empty"

export NUV_HOME=$work/workspace
unset NUV_DLNAME_STORE NUV_MODULE_PATH NUV_RESOURCE_PATH NUV_SETTINGS_MODE
"$nuvhost" dlnames add BIG "$big" 'C:\big' >/dev/null 2>&1
"$nuvhost" dlnames add EMPTY "$work/empty" 'C:\empty' >/dev/null 2>&1
"$nuvhost" open --from BIG --cancel | grep -q '^Cancel' || { echo "listing: nuvhost open --from BIG failed" >&2; exit 1; }
printf 'show\ncancel\n' >"$work/show"
rows=$("$nuvhost" open --from BIG <"$work/show" | grep -c '^ *| *row [0-9]*:' || true)
[ "$rows" -ge "$files" ] || { echo "listing: the console showed $rows rows of $files" >&2; exit 1; }

# pinned CORES NUVPAIR-ARGUMENT...: nuv_pair with this shell (and so both sides) on CORES, so that no
# taskset's own start is timed.
pinned() {
  local on=$1
  shift
  taskset -p -c "$on" $$ >/dev/null
  nuv_pair "$@"
  taskset -p -c "0-$((cpus - 1))" $$ >/dev/null
}

label="$many cores"
[ $many -eq 4 ] || label="$many cores (the machine has $cpus)"
pinned "$cores" -n "$runs" -- "$nuvhost" open --from BIG --cancel --vs "$floor" -j "$many" "$big"
echo "listing $files, $label: nuvhost $PAIR_A_MS ms, $many-thread fstatat $PAIR_B_MS ms"
nuv_target "listing $files to the sorted details, $label vs $many-thread fstatat" "$PAIR_RATIO" x "<=" 1.3

pinned "$first" -n "$runs" -- "$nuvhost" open --from BIG --cancel --vs "$floor" -j 1 "$big"
echo "listing $files, 1 core: nuvhost $PAIR_A_MS ms, readdir + fstatat $PAIR_B_MS ms"
nuv_target "listing $files to the sorted details, 1 core vs readdir + fstatat" "$PAIR_RATIO" x "<=" 1.2

pinned "$cores" -n "$runs" -i "$work/show" -- "$nuvhost" open --from BIG --vs ls -l "$big"
echo "listing $files as text, $label: nuvhost show $PAIR_A_MS ms ($PAIR_A_KB KB), ls -l $PAIR_B_MS ms ($PAIR_B_KB KB)"
nuv_target "listing $files, every row as text, $label vs ls -l" "$PAIR_RATIO" x "<=" 0.5

pinned "$cores" -n "$runs" -- "$nuvhost" open --from BIG --cancel --vs "$nuvhost" open --from EMPTY --cancel
perFile=$(awk -v a="$PAIR_A_KB" -v b="$PAIR_B_KB" -v n="$files" 'BEGIN { printf "%.0f", (a - b) * 1024 / n }')
echo "listing memory: $PAIR_A_KB KB for $files files, $PAIR_B_KB KB for none: $perFile B a file"
nuv_target "listing memory per listed file above the empty dialog" "$perFile" B "<=" 200

# Cold caches: only where this process may drop them.
drop='sync; echo 3 > /proc/sys/vm/drop_caches'
if (sync && echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
  pinned "$cores" -n "${NUV_BENCH_LISTING_COLD_RUNS:-5}" -p "$drop" -- "$nuvhost" open --from BIG --cancel \
    --vs "$floor" -j "$many" "$big"
  echo "cold listing $files, $label: nuvhost $PAIR_A_MS ms, $many-thread fstatat $PAIR_B_MS ms"
  nuv_target "cold listing $files, $label vs cold $many-thread fstatat" "$PAIR_RATIO" x "<=" 1.2
else
  echo "cold listing: the caches cannot be dropped here (no write to /proc/sys/vm/drop_caches): not measured"
fi
