#!/usr/bin/env bash
# bench/search.sh
# The search as whole processes: `nuvhost search --files --sub-dlnames PATTERN` from the root DLNames
# (the search dialog's search, every result written as a line) over a generated workspace of 1,000
# DLNames whose folders hold 200,000 files, against `bfs -printf` and `find -printf` writing size,
# time and path; paths only (`--paths`) against `fdfind -j N`; the cost per DLName (the same files
# under 10,000 DLNames) against find; and `*.txt` with cold caches against cold bfs (when this
# machine lets the caches be dropped).
# The workspaces are made under ${TMPDIR:-/tmp} (or in $NUV_BENCH_SEARCH_DIR, kept between runs) and
# removed after. Cores: $NUV_BENCH_SEARCH_CORES (default 5-8; fewer when the machine has fewer).
set -euo pipefail
source "$(dirname "$0")/peers/lib.sh"

nuvhost=$NUV_BENCH_BIN/nuvhost
for program in "$nuvhost" "$NUV_PAIR"; do
  [ -x "$program" ] || { echo "search: $program is not built (cmake --build --preset bench)" >&2; exit 1; }
done
for peer in bfs fdfind find perl; do
  command -v $peer >/dev/null || { echo "search: $peer is missing (scripts/setup installs it)" >&2; exit 1; }
done
nuv_workspace NUV_BENCH_SEARCH_DIR nuvsearch
work=$NUV_WORK
runs=${NUV_BENCH_SEARCH_RUNS:-9}
only=${NUV_BENCH_SEARCH_ONLY:-}   # a figure's word (dlnames, names, per-dlname, cold, 1core) to run it alone

# The cores: the first and the three after it, or as many as the machine has.
first=${NUV_BENCH_SEARCH_CORES:-5-8}
first=${first%%-*}
cpus=$(nproc)
[ "$first" -lt "$cpus" ] || first=0
last=$((first + 3))
[ "$last" -lt "$cpus" ] || last=$((cpus - 1))
many=$((last - first + 1))
if [ $many -gt 1 ]; then cores="$first-$last"; else cores=$first; fi
label="$many cores"
[ $many -eq 4 ] || label="$many cores (the machine has $cpus)"

# generate HOME DLNAMES FILES: a workspace HOME whose store defines DLNAMES DLNames (10 roots, the
# others below a DLName picked at random, up to 6 levels deep), each with its folder below HOME/folders
# as its place in the tree, and FILES files spread over them, named as a project's files are, of
# sizes below 4 KiB. The same tree for the same numbers in every run.
generate() {
  local home=$1 dlnames=$2 files=$3
  [ -f "$home/complete" ] && return 0
  rm -rf "$home"
  mkdir -p "$home/folders"
  perl -e '
    use strict;
    my ($home, $count, $files) = @ARGV;
    my $seed = 7;
    sub pick { $seed = ($seed * 1103515245 + 12345) % 2147483648; return int($seed / 65536) % $_[0]; }
    my @words = qw(PROJ LIB ENGINE BODY PART DRW DOC TEST);
    my @stems = qw(part drawing assembly report notes bracket housing Shaft);
    my @ext = qw(txt prt asm drw doc TXT csv stp);
    my (@name, @folder, @depth);
    open(my $store, ">", "$home/dlnames") or die "$home/dlnames: $!";
    for my $i (0 .. $count - 1) {
      my $name = $words[pick(scalar @words)] . "_" . $i;
      my $parent = "";
      if ($i < 10) {
        push @folder, "$home/folders/$name";
        push @depth, 1;
      } else {
        my $p;
        do { $p = pick($i) } while ($depth[$p] >= 6);
        $parent = $name[$p];
        push @folder, "$folder[$p]/$name";
        push @depth, $depth[$p] + 1;
      }
      push @name, $name;
      mkdir $folder[$i] or die "$folder[$i]: $!";
      print $store "$name\t$folder[$i]\tW:$name\t$parent\tV\n";
    }
    close($store) or die "$home/dlnames: $!";
    my $bytes = "x" x 4096;
    for my $f (0 .. $files - 1) {
      my $path = $folder[$f % $count] . "/" . $stems[pick(scalar @stems)] . "_" . $f . "." . $ext[pick(scalar @ext)];
      open(my $out, ">", $path) or die "$path: $!";
      print $out substr($bytes, 0, pick(4096));
      close($out);
    }
  ' "$home" "$dlnames" "$files"
  touch "$home/complete"
}

# pinned CORES NUVPAIR-ARGUMENT...: nuv_pair with this shell (and so both sides) on CORES, so that no
# taskset's own start is timed.
pinned() {
  local on=$1
  shift
  taskset -p -c "$on" $$ >/dev/null
  nuv_pair "$@"
  taskset -p -c "0-$((cpus - 1))" $$ >/dev/null
}

# use HOME: the nuvhost commands after it search this workspace.
use() {
  export NUV_HOME=$1 NUV_DLNAME_STORE=$1/dlnames
  unset NUV_MODULE_PATH NUV_RESOURCE_PATH NUV_SETTINGS_MODE NUVReferenceSettingPath
}

# check PATTERN FOLDERS: the search finds the files find finds (a search that found nothing would
# be fast and wrong).
check() {
  local pattern=$1 folders=$2 found expected
  found=$("$nuvhost" search --files --sub-dlnames --case-sensitive "$pattern" | grep -c '^file' || true)
  expected=$(find "$folders" -type f -name "$pattern" | wc -l)
  [ "$found" -eq "$expected" ] ||
    { echo "search: nuvhost found $found files for $pattern, find $expected" >&2; exit 1; }
}

wanted() { [ -z "$only" ] || [ "$only" = "$1" ]; }

small=$work/dlnames1000
generate "$small" 1000 200000
use "$small"
folders=$small/folders
check '*' "$folders"
check '*.txt' "$folders"
search=("$nuvhost" search --files --sub-dlnames --case-sensitive)

if wanted dlnames; then
  for pattern in '*' '*.txt'; do
    pinned "$cores" -n "$runs" -- "${search[@]}" "$pattern" --vs bfs "$folders" -name "$pattern" -printf '%s %T@ %p\n'
    echo "search $pattern, $label: nuvhost $PAIR_A_MS ms, bfs $PAIR_B_MS ms"
    nuv_target "search $pattern, 1,000 DLNames / 200,000 files, $label vs bfs -printf" "$PAIR_RATIO" x "<=" 0.8
    pinned "$cores" -n "$runs" -- "${search[@]}" "$pattern" --vs find "$folders" -name "$pattern" -printf '%s %T@ %p\n'
    echo "search $pattern, $label: nuvhost $PAIR_A_MS ms, find $PAIR_B_MS ms"
    nuv_target "search $pattern, 1,000 DLNames / 200,000 files, $label vs find -printf" "$PAIR_RATIO" x "<=" 0.8
  done
fi
if wanted 1core; then
  for pattern in '*' '*.txt'; do
    pinned "$first" -n "$runs" -- "${search[@]}" "$pattern" --vs bfs "$folders" -name "$pattern" -printf '%s %T@ %p\n'
    echo "search $pattern, 1 core: nuvhost $PAIR_A_MS ms, bfs $PAIR_B_MS ms"
    nuv_target "search $pattern, 1,000 DLNames / 200,000 files, 1 core vs bfs -printf" "$PAIR_RATIO" x "<=" 0.8
    pinned "$first" -n "$runs" -- "${search[@]}" "$pattern" --vs find "$folders" -name "$pattern" -printf '%s %T@ %p\n'
    echo "search $pattern, 1 core: nuvhost $PAIR_A_MS ms, find $PAIR_B_MS ms"
    nuv_target "search $pattern, 1,000 DLNames / 200,000 files, 1 core vs find -printf" "$PAIR_RATIO" x "<=" 0.8
  done
fi
if wanted names; then
  # Names only: one path a line, as fd writes them (fd leaves out names starting with a dot unless
  # --hidden; the generated workspace has none).
  if "$nuvhost" search --help 2>&1 | grep -q -- '--paths'; then names=("${search[@]}" --paths '*')
  else names=("${search[@]}" '*'); fi
  pinned "$cores" -n "$runs" -- "${names[@]}" --vs fdfind -j "$many" -u --glob '*' "$folders"
  echo "search * names only, $label: nuvhost $PAIR_A_MS ms, fdfind $PAIR_B_MS ms"
  nuv_target "search * names only, $label vs fdfind -j$many" "$PAIR_RATIO" x "<=" 1.5
  pinned "$first" -n "$runs" -- "${names[@]}" --vs fdfind -j 1 -u --glob '*' "$folders"
  echo "search * names only, 1 core: nuvhost $PAIR_A_MS ms, fdfind $PAIR_B_MS ms"
  nuv_target "search * names only, 1 core vs fdfind -j1" "$PAIR_RATIO" x "<=" 1.5
fi
if wanted cold; then
  if sync && echo 3 >/proc/sys/vm/drop_caches 2>/dev/null; then
    drop='sync; echo 3 > /proc/sys/vm/drop_caches'
    pinned "$cores" -n "$runs" -p "$drop" -- "${search[@]}" '*.txt' --vs bfs "$folders" -name '*.txt' -printf '%s %T@ %p\n'
    echo "search *.txt cold, $label: nuvhost $PAIR_A_MS ms, bfs $PAIR_B_MS ms"
    nuv_target "search *.txt, cold caches, $label vs cold bfs -printf" "$PAIR_RATIO" x "<=" 0.8
  else
    echo "search: the caches cannot be dropped here (/proc/sys/vm/drop_caches): no cold figure"
  fi
fi
if wanted per-dlname; then
  large=$work/dlnames10000
  generate "$large" 10000 200000
  use "$large"
  check '*.txt' "$large/folders"
  pinned "$cores" -n "$runs" -- "${search[@]}" '*.txt' --vs find "$large/folders" -name '*.txt' -printf '%s %T@ %p\n'
  big_a=$PAIR_A_MS big_b=$PAIR_B_MS big_ratio=$PAIR_RATIO
  use "$small"
  pinned "$cores" -n "$runs" -- "${search[@]}" '*.txt' --vs find "$folders" -name '*.txt' -printf '%s %T@ %p\n'
  # What 9,000 more DLNames over the same files cost, a DLName.
  per=$(awk -v a="$big_a" -v b="$PAIR_A_MS" 'BEGIN { printf "%.1f", (a - b) * 1000 / 9000 }')
  per_find=$(awk -v a="$big_b" -v b="$PAIR_B_MS" 'BEGIN { printf "%.1f", (a - b) * 1000 / 9000 }')
  echo "search *.txt, 10,000 DLNames: nuvhost $big_a ms, find $big_b ms; a DLName $per us, a folder for find $per_find us"
  nuv_target "search cost per DLName, $label (find: $per_find us a folder)" "$per" us "<=" 10
  nuv_target "search *.txt, 10,000 DLNames / 200,000 files, $label vs find -printf" "$big_ratio" x "<=" 0.8
  [ -n "${NUV_BENCH_SEARCH_DIR:-}" ] || rm -rf "$large"
fi
