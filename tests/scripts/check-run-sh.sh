#!/usr/bin/env bash
# Runs ./run.sh as a user does from another folder (../raycaster/run.sh MAP):
# a copy of it in a scratch checkout whose build/ is this build, already built
# so that run.sh only builds what is stale, and whose install-deps.sh records
# where it ran. The build must happen in the checkout, the program must run in
# the caller's folder with the arguments as given: a relative map whose name
# holds blanks and a $(...) that must not run, and a * that must not be
# expanded. The program runs without a display (SDL's dummy video driver) on
# faulty maps: it prints its error, then waits on its error box, and is ended
# once the line is there.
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

# Runs run.sh ARG from the caller's folder until the line EXPECTED shows in
# the file STREAM (out or err), for at most a few minutes; then ends it (run.sh
# execs the program, so the process started is the program's).
run_until() {
  local arg=$1 stream=$work/$2 expected=$3 pid
  (cd "$work/caller" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy \
    ../raycaster/run.sh "$arg" >"$work/out" 2>"$work/err") &
  pid=$!
  for _ in $(seq 1800); do
    grep -qxF "$expected" "$stream" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  grep -qxF "$expected" "$stream" || fail "run.sh $arg: no line \"$expected\" in: $(tail -n 3 "$stream")"
}

version=$("$build/raycaster" --version)
# Each row: the one argument, the stream, and a line the program must print there.
while IFS='|' read -r arg stream expected; do
  run_until "$arg" "$stream" "$expected"
done <<EOF_CASES
sub dir/my map \$(touch pwned).txt|err|LoadMap_AssignSymbol: Unknown symbol '?' at 0,0 in untitled
sub dir/*.txt|err|ReadWholeFile: Cannot read the map file (No such file or directory): sub dir/*.txt
--version|out|$version
EOF_CASES

[ "$(cat "$work/deps-ran-in" 2>/dev/null)" = "$checkout" ] ||
  fail "install-deps.sh ran in $(cat "$work/deps-ran-in" 2>/dev/null), not in the checkout"
pwned=$(find "$work" "$source" -name pwned -print -quit 2>/dev/null)
[ -z "$pwned" ] || fail "run.sh ran the \$(...) in the map's name: $pwned"
exit $failed
