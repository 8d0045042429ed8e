#!/usr/bin/env bash
# Runs a command (ctest on the Windows build, the window tests) with wine
# ready for it: a wine prefix of its own, hard-linked from a template made once
# in build-windows/wine/template, a wine server kept running for the whole
# command, and the prefix ended and removed afterwards.
#   scripts/wine-test.sh COMMAND [ARGUMENTS...]
# WINEPREFIX names the run's prefix to the command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wine_dir=$root/build-windows/wine
template=$wine_dir/template
export WINEDEBUG=${WINEDEBUG:--all}
# No installer of .NET or of the HTML engine when a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# A fresh prefix takes seconds to make, a copy of links to it milliseconds.
# Without a window manager (Xvfb has none) wine waits 2 s on every
# DestroyWindow for one; unmanaged windows end at once.
make_template() {
  local partial=$wine_dir/template.partial
  rm -rf "$partial"
  mkdir -p "$wine_dir"
  WINEPREFIX=$partial wineboot --init >/dev/null 2>&1 </dev/null
  WINEPREFIX=$partial wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >/dev/null 2>&1 </dev/null
  WINEPREFIX=$partial wineserver -w
  grep -q '"Managed"="N"' "$partial/user.reg" || { echo "wine-test.sh: the template prefix was not made" >&2; exit 1; }
  mv "$partial" "$template"
}
[ -f "$template/user.reg" ] || make_template

prefix=$(mktemp -d "$wine_dir/run-XXXXXX")
cp -al "$template/." "$prefix/"
# The registry is written back by the server: each run its own copy, so the
# template's files never change.
for hive in "$prefix"/*.reg; do
  cp --remove-destination "$template/$(basename "$hive")" "$hive"
done
export WINEPREFIX=$prefix
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap finish EXIT
# wine's own service processes would hold on to any pipe they are started
# with, and a reader of that pipe would wait for them forever: they start here,
# on /dev/null, and every later wine program finds them running.
wineserver -p >/dev/null 2>&1 </dev/null
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
"$@"
