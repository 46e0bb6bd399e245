#!/usr/bin/env bash
# Every program and library of the build finds its libraries only in its own folder ($ORIGIN) or in
# absolute folders: no RUNPATH has an empty or a relative entry, which the loader would take as the
# current folder. And nuvhost run in a folder holding a planted library does not load it.
#
# usage: NUVRunpathTest.sh BIN-DIR
set -euo pipefail
bin_dir=$(cd "$1" && pwd)

failed=0
checked=0
for f in "$bin_dir"/*; do
  [ -f "$f" ] && [ ! -L "$f" ] && readelf -h "$f" >/dev/null 2>&1 || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || continue
  rest=$paths:
  while [ -n "$rest" ]; do
    p=${rest%%:*} rest=${rest#*:}
    case $p in
      '$ORIGIN' | '$ORIGIN/'* | /*) ;;
      '') echo "runpath test: $(basename "$f") has an empty RUNPATH entry: [$paths]" >&2; failed=1 ;;
      *) echo "runpath test: $(basename "$f") has the relative RUNPATH entry $p: [$paths]" >&2; failed=1 ;;
    esac
  done
done
[ $checked -gt 0 ] || { echo "runpath test: no program or library in $bin_dir" >&2; exit 1; }

# A junk library of a name nuvhost needs, in the folder nuvhost is run in.
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvrunpath.XXXXXX")
trap 'rm -rf "$work"' EXIT
for lib in $(readelf -d "$bin_dir/nuvhost" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  echo "not a library" >"$work/$lib"
done
if ! out=$(cd "$work" && "$bin_dir/nuvhost" --version 2>&1 </dev/null); then
  echo "runpath test: nuvhost --version run in a folder holding planted libraries failed: $out" >&2
  failed=1
fi
[ $failed = 0 ] && echo "runpath test: ok ($checked files)"
exit $failed
