#!/usr/bin/env bash
# Runs ./run.sh as a user does from another folder (../raycaster/run.sh MAP):
# a copy of it in a scratch checkout whose build/ is this build, already built
# so that run.sh only builds what is stale, and whose install-deps.sh records
# where it ran. The build must happen in the checkout, the program must run in
# the caller's folder with the arguments as given: a relative map whose name
# holds blanks and a $(...) that must not run, and a * that must not be
# expanded. The program runs without a display (SDL's dummy video driver), and
# the maps are faulty, so it ends with its error on standard error.
# Usage: check-run-sh.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

checkout=$work/raycaster
mkdir -p "$checkout/scripts" "$work/caller/sub dir"
cp "$source/run.sh" "$checkout/"
ln -s "$build" "$checkout/build"
printf '#!/bin/sh\npwd >"%s"\n' "$work/deps-ran-in" >"$checkout/scripts/install-deps.sh"
chmod +x "$checkout/scripts/install-deps.sh"
# A map of one row holding a symbol no map may hold.
printf 'header\r\n?\r\n' >"$work/caller/sub dir/my map \$(touch pwned).txt"

version=$("$build/raycaster" --version)
# Each row: the one argument, the status, and a line the program must print
# (to standard error for a failing status).
while IFS='|' read -r arg status expected; do
  (cd "$work/caller" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy \
    timeout 300 ../raycaster/run.sh "$arg" >"$work/out" 2>"$work/err")
  got=$?
  [ "$got" -eq "$status" ] || fail "run.sh $arg: status $got, not $status: $(tail -n 3 "$work/err")"
  if [ "$status" -eq 0 ]; then stream=$work/out; else stream=$work/err; fi
  grep -qxF "$expected" "$stream" || fail "run.sh $arg: no line \"$expected\" in: $(tail -n 3 "$stream")"
done <<EOF_CASES
sub dir/my map \$(touch pwned).txt|1|LoadMap_AssignSymbol: Unknown symbol '?' at 0,0 in untitled
sub dir/*.txt|1|ReadWholeFile: Cannot read the map file (No such file or directory): sub dir/*.txt
--version|0|$version
EOF_CASES

[ "$(cat "$work/deps-ran-in" 2>/dev/null)" = "$checkout" ] ||
  fail "install-deps.sh ran in $(cat "$work/deps-ran-in" 2>/dev/null), not in the checkout"
pwned=$(find "$work" "$source" -name pwned -print -quit 2>/dev/null)
[ -z "$pwned" ] || fail "run.sh ran the \$(...) in the map's name: $pwned"
exit $failed
