#!/usr/bin/env bash
# Draws the same random scenes with two builds of the snapshot tool, the
# native one and the arm64 one under qemu, and fails unless both give the same
# frames and the same traces:
#   tests/arm64/same-bits.sh NATIVE_TOOL ARM64_TOOL MAP [SCENES [SEED]]
# Each scene is a pose anywhere on the map (in walls and outside it too), a
# size, a view and a few ticks of held keys; the frames are compared as
# pixels, the traces as text.
set -euo pipefail
native=$1 arm64=$2 map=$3 scenes=${4:-300} seed=${5:-1}
qemu=${RAYCASTER_QEMU:-$(command -v qemu-aarch64-static || command -v qemu-aarch64)}
work=$(mktemp -d)
[ -z "${RAYCASTER_KEEP:-}" ] || echo "work: $work"
trap '[ -n "${RAYCASTER_KEEP:-}" ] || rm -rf "$work"' EXIT

# One scene a line: view, size, pose, ticks ("-" for none).
awk -v n="$scenes" -v seed="$seed" 'BEGIN {
  srand(seed)
  split("503x380 320x200 64x48 1024x768 17x9 640x480 1x1 333x1000", sizes, " ")
  split("L R U D LU RU LD RD", keys, " ")
  pi = 3.141592653589793
  for (i = 0; i < n; i++) {
    view = (i % 2) ? "map" : "first-person"
    # A quarter of the angles exactly on an axis, where rays run along the grid.
    angle = (rand() < 0.25) ? int(rand() * 4) * pi / 2 : rand() * 2 * pi
    x = rand() * 66000 - 360; y = rand() * 66000 - 360
    ticks = ""
    for (t = int(rand() * 6); t > 0; t--) ticks = ticks (rand() < 0.2 ? "" : keys[1 + int(rand() * 8)]) ","
    if (ticks == "") ticks = "-"
    printf "%s %s %.17g,%.17g,%.17g %s\n", view, sizes[1 + int(rand() * 8)], x, y, angle, ticks
  }
}' >"$work/scenes"

# Draws scene number $1 with both tools and says "same" or what differed.
draw() {
  local number=$1 view size pose ticks
  read -r view size pose ticks < <(sed -n "${number}p" "$work/scenes")
  local args=(--view "$view" --size "$size" --pose "$pose" --trace)
  [ "$ticks" = - ] || args+=(--ticks "${ticks%,}")
  "$native" "$map" "$work/$number.native.png" "${args[@]}" >"$work/$number.native.trace" 2>&1 || true
  "$qemu" "$arm64" "$map" "$work/$number.arm64.png" "${args[@]}" >"$work/$number.arm64.trace" 2>&1 || true
  local verdict=same
  if ! cmp -s "$work/$number.native.trace" "$work/$number.arm64.trace"; then
    verdict="trace differs"
  elif ! cmp -s "$work/$number.native.png" "$work/$number.arm64.png" &&
    ! cmp -s <(convert "$work/$number.native.png" rgba:-) <(convert "$work/$number.arm64.png" rgba:-); then
    verdict="frame differs"
  fi
  echo "$number $verdict: $view $size $pose $ticks"
}
export -f draw
export work native arm64 map qemu
seq "$scenes" | xargs -P "$(nproc)" -I{} bash -c 'draw {}' >"$work/verdicts"

differed=$(grep -vc ' same: ' "$work/verdicts" || true)
grep -v ' same: ' "$work/verdicts" | sort -n | head -20 || true
drawn=$(grep -c '^first-person\|^map' "$work/scenes")
echo "same-bits: $drawn scenes compared, $differed differed"
[ "$differed" -eq 0 ]
