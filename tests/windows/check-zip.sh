#!/usr/bin/env bash
# The Windows zip as a user gets it: unpacked into a fresh folder and started
# under wine from somewhere else, with no argument, it reads its own
# data\map1.txt and shows the snapshot tool's first frame of it; --version
# answers on standard output. Run inside scripts/wine-test.sh, on an X display.
# Usage: check-zip.sh ZIP SNAPSHOT_TOOL WINDOW_FRAME
# WINDOW_FRAME is the Windows build's tests/windows/window-frame.exe.
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: check-zip.sh ZIP SNAPSHOT_TOOL WINDOW_FRAME" >&2; exit 2; }
zip=$(realpath "$1")
snapshot=$(realpath "$2")
frame_program=$(realpath "$3")
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
pid=
failed=0
fail() { echo "FAIL: $*"; failed=1; }

unzip -q "$zip" -d "$work/unpacked" || { echo "FAIL: cannot unpack $zip"; exit 1; }
program=$(find "$work/unpacked" -name raycaster.exe)
folder=$(dirname "$program")
mkdir "$work/elsewhere"
cd "$work/elsewhere" || exit 1

version=$(wine "$program" --version 2>"$work/version.err" | tr -d '\r')
[ "$version" = "raycaster $(unzip -Z1 "$zip" | head -n1 | sed -E 's|raycaster-([0-9.]+)/.*|\1|')" ] ||
  fail "--version says \"$version\" ($(cat "$work/version.err"))"

"$snapshot" "$folder/data/map1.txt" "$work/expected.png" --size 503x380 || fail "the snapshot tool failed"
wine "$program" >/dev/null 2>"$work/stderr" &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name "Tolvar's  raycaster" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no window showed ($(cat "$work/stderr"))"
# The inner area lies inside the frame wine draws, whose caption's height
# depends on wine's version: left, top, right and bottom, then the whole size.
read -r left top right bottom width height < <(wine "$frame_program" "Tolvar's  raycaster" 2>/dev/null | tr -d '\r')
[ -n "$height" ] || fail "window-frame.exe found no window"
inner=$((width - left - right))x$((height - top - bottom))
differing=unknown
for _ in $(seq 30); do
  import -window "$window" -crop "$inner+$left+$top" +repage "$work/shown.png" 2>/dev/null &&
    differing=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1)
  [ "$differing" = 0 ] && break
  sleep 0.1
done
[ "$differing" = 0 ] || fail "the first frame is not the snapshot of the zip's map: $differing pixels differ"
xdotool key --window "$window" ctrl+q 2>/dev/null
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
[ $failed -eq 0 ] && echo "check-zip.sh: the zip's program runs from its own folder and shows its map"
exit $failed
