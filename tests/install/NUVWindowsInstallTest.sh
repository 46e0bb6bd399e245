#!/usr/bin/env bash
# Installs the Windows build into a new prefix and checks its layout as Windows needs it: nuvhost.exe
# with every DLL it loads, the module and its resources together in bin/ (Windows finds a program's
# DLLs in its own folder), no DLL elsewhere and no link; and that the installed nuvhost.exe runs there
# on a fresh workspace.
#
# usage: NUVWindowsInstallTest.sh BUILD-DIR CMAKE WINE
set -euo pipefail
build_dir=$1 cmake=$2 wine=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/nuvwininstall.XXXXXX")
fail() { echo "windows install test: $* (the files are in $work)" >&2; exit 1; }
prefix=$work/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

for f in bin/nuvhost.exe bin/NUVSystem.dll bin/NUVFileMenuHost.dll bin/NUVFmuDLName.dll \
         bin/resources/NUVFmuDLNameDialogBox.resources lib/cmake/NUVFileMenu/NUVFileMenuConfig.cmake; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
links=$(find "$prefix" -type l)
[ -z "$links" ] || fail "links installed: $links"
strays=$(find "$prefix" -iname '*.dll' ! -path "$prefix/bin/*")
[ -z "$strays" ] || fail "DLLs outside bin/: $strays"
for dll in "$build_dir"/bin/*.dll; do
  [ -e "$prefix/bin/$(basename "$dll")" ] || fail "$(basename "$dll") of the build is not in bin/"
done

out=$(cd "$work" && env -u NUV_DLNAME_STORE -u NUV_RESOURCE_PATH -u NUV_MODULE_PATH NUV_HOME="$work/home" \
  "$wine" "$prefix/bin/nuvhost.exe" match 'a*' abc xbc </dev/null 2>"$work/match.err") ||
  fail "the installed nuvhost.exe match failed: $(cat "$work/match.err")"
[ "$(printf '%s' "$out" | tr -d '\r')" = $'1\n0' ] || fail "the installed nuvhost.exe match answered: $out"
rm -rf "$work"
echo "windows install test: ok"
