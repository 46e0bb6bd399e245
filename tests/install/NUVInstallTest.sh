#!/usr/bin/env bash
# Installs the build into a new prefix and checks the installed tree on its own: its layout, that no
# installed file names the source or build tree and every RUNPATH is $ORIGIN-relative, that the
# installed nuvhost runs on a fresh workspace with only installed libraries and resources, and that a
# module outside the tree builds and runs against the installed package.
#
# usage: NUVInstallTest.sh SOURCE-DIR BUILD-DIR CMAKE GENERATOR CXX-COMPILER plain|sanitized [CMAKE-ARGUMENT...]
# The CMake arguments go to the downstream module's configuration.
# Everything happens in a new folder outside both trees, removed when the test passes.
set -euo pipefail
source_dir=$1 build_dir=$2 cmake=$3 generator=$4 cxx=$5 kind=$6
shift 6

work=$(mktemp -d "${TMPDIR:-/tmp}/nuvinstall.XXXXXX")
fail() { echo "install test: $* (the files are in $work)" >&2; exit 1; }
prefix=$work/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

private=$prefix/lib/nuvhost
for f in bin/nuvhost lib/nuvhost/nuvhost lib/nuvhost/libNUVFmuDLName.so lib/nuvhost/libNUVSystem.so \
         lib/nuvhost/resources/NUVFmuDLNameDialogBox.resources include/nuvhost/NUVFmuDLNameHostEntry.h \
         include/nuvhost/NUVUnicodeString.h include/nuvhost/NUVSystemExport.h \
         lib/cmake/NUVFileMenu/NUVFileMenuConfig.cmake lib/cmake/NUVFileMenu/NUVFileMenuTargets.cmake \
         share/man/man1/nuvhost.1 share/bash-completion/completions/nuvhost; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
cmp -s "$source_dir/LICENSE" "$prefix/share/doc/NUVFileMenu/LICENSE" || fail "the licence is not installed as share/doc/NUVFileMenu/LICENSE"
grep -qx 'set(NUVFileMenu_LICENSE "Apache-2.0")' "$prefix/lib/cmake/NUVFileMenu/NUVFileMenuConfig.cmake" ||
  fail "the package does not name its licence"
[ -L "$prefix/bin/nuvhost" ] || fail "bin/nuvhost is not a link"
[ "$(readlink -f "$prefix/bin/nuvhost")" = "$(readlink -f "$private/nuvhost")" ] ||
  fail "bin/nuvhost does not lead to lib/nuvhost/nuvhost"

# No installed file names the source or the build tree. A sanitized build's programs keep the source
# file names of their checks' reports (GCC does not map them); only those are allowed there.
sanitizer_location() {
  case $1 in "$source_dir"/*.cpp | "$source_dir"/*.h) [[ ${1#"$source_dir"/} =~ ^[A-Za-z0-9_./]+$ ]] ;; *) false ;; esac
}
for tree in "$source_dir" "$build_dir"; do
  for f in $(grep -r -l -F -- "$tree" "$prefix" || true); do
    [ "$kind" = sanitized ] && readelf -h "$f" >/dev/null 2>&1 || fail "installed file $f names $tree"
    while IFS= read -r text; do
      sanitizer_location "$text" || fail "$f names $tree: $text"
    done < <(strings -n 4 "$f" | grep -F -- "$tree")
  done
done

# Every program and library finds its neighbours through $ORIGIN only.
for f in "$private"/nuvhost "$private"/lib*.so; do
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -n "$paths" ] || fail "$(basename "$f") has no RUNPATH"
  case :$paths: in *::*) fail "$(basename "$f") has an empty RUNPATH entry: [$paths]" ;; esac
  IFS=: read -r -a entries <<<"$paths"
  for p in "${entries[@]}"; do
    case $p in '$ORIGIN' | '$ORIGIN/'*) ;; *) fail "$(basename "$f") has RUNPATH entry $p" ;; esac
  done
done

# The installed nuvhost on a fresh workspace, with nothing of the environment pointing elsewhere.
home=$work/home
run() {
  env -u NUV_DLNAME_STORE -u NUV_RESOURCE_PATH -u NUV_MODULE_PATH -u NUV_SETTINGS_MODE \
    NUV_HOME="$home" HOME="$work" XDG_DATA_HOME="$work/data" "$@" </dev/null
}
out=$(run "$prefix/bin/nuvhost" match 'a*' abc xbc 2>"$work/match.err") || fail "nuvhost match failed: $(cat "$work/match.err")"
[ "$out" = $'1\n0' ] || fail "nuvhost match answered: $out"
run "$prefix/bin/nuvhost" dlnames list >"$work/list.out" 2>"$work/list.err" ||
  fail "nuvhost dlnames list failed: $(cat "$work/list.err")"
grep -q -P "^PROJECTS\t$home/demo/projects\t" "$work/list.out" || fail "nuvhost dlnames list answered: $(cat "$work/list.out")"

# The libraries and the module it loads are the installed ones.
LD_DEBUG=files run "$prefix/bin/nuvhost" match x x >/dev/null 2>"$work/loads.log" || fail "nuvhost match x x failed"
loaded=$(sed -n 's/.*calling init: \(.*libNUV.*\)$/\1/p' "$work/loads.log" | sort -u)
echo "$loaded" | grep libNUVFmuDLName.so >/dev/null || fail "the module was not loaded: $(cat "$work/loads.log")"
for lib in $loaded; do
  case $(readlink -f "$lib") in "$(readlink -f "$private")"/*) ;; *) fail "nuvhost loaded $lib" ;; esac
done

# A command without a window loads no Qt (the sanitizer build links the desktop library: see
# host/app/CMakeLists.txt).
if [ "$kind" = plain ] && grep -q 'libQt6' "$work/loads.log"; then
  fail "nuvhost match x x loaded Qt: $(grep libQt6 "$work/loads.log")"
fi

desktop=OFF
[ -e "$private/libNUVDesktop.so" ] && desktop=ON
# The desktop library, when installed, is the one the installed nuvhost loads for its windows.
if [ $desktop = ON ]; then
  LD_DEBUG=files QT_QPA_PLATFORM=offscreen run "$prefix/bin/nuvhost" --gui dlnames list >/dev/null 2>"$work/gui.log" ||
    fail "nuvhost --gui dlnames list failed: $(grep -v '^ *[0-9]*:' "$work/gui.log")"
  lib=$(sed -n 's/.*calling init: \(.*libNUVDesktop.*\)$/\1/p' "$work/gui.log" | head -n 1)
  [ -n "$lib" ] || fail "nuvhost --gui did not load its desktop library"
  case $(readlink -f "$lib") in "$(readlink -f "$private")"/*) ;; *) fail "nuvhost --gui loaded $lib" ;; esac
fi

# A module outside the tree, built against the installed package (and its desktop front end, when
# installed): the module's project finds nothing but the package.
"$cmake" -S "$source_dir/tests/downstream" -B "$work/downstream" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DNUV_DOWNSTREAM_DESKTOP=$desktop "$@" \
  >"$work/downstream.log" 2>&1 ||
  { cat "$work/downstream.log"; fail "the downstream module does not configure"; }
"$cmake" --build "$work/downstream" >>"$work/downstream.log" 2>&1 ||
  { cat "$work/downstream.log"; fail "the downstream module does not build"; }
readelf -d "$work/downstream/libNUVDownstreamTools.so" | grep >/dev/null 'NEEDED.*\[libNUVRegistry.so.0' ||
  fail "the downstream module does not link the installed registry"
out=$(run "$work/downstream/nuvdownstream" folder PROJECTS) || fail "nuvdownstream folder PROJECTS failed"
[ "$out" = "$home/demo/projects" ] || fail "nuvdownstream folder PROJECTS answered: $out"
out=$(run "$work/downstream/nuvdownstream" search-class) || fail "nuvdownstream search-class failed"
[ "$out" = NUVFmuDLNameSearch ] || fail "nuvdownstream search-class answered: $out"
if [ $desktop = ON ]; then
  out=$(run "$work/downstream/nuvdownstreamdesktop") || fail "nuvdownstreamdesktop failed"
  [ "$out" = "no icon" ] || fail "nuvdownstreamdesktop answered: $out"
fi
rm -rf "$work"
echo "install test: ok"
