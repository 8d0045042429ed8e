#!/usr/bin/env bash
# Counts the arm64 instructions the benchmark's frames take under qemu, where
# times mean nothing: each benchmark named runs one iteration with qemu logging
# every block it translates and every block it runs, and the count is the sum
# of the instructions of the blocks run, less those of a run of the memory
# floor (the same process drawing no view):
#   scripts/arm64-instructions.sh [BENCH [NAME...]]
# BENCH is the arm64 benchmark (build-arm64/raycaster-bench); each NAME a
# benchmark, FirstPerson/start/503x380 and its reference form by default.
set -euo pipefail
bench=${1:-build-arm64/raycaster-bench}
shift || true
[ $# -gt 0 ] || set -- FirstPerson/start/503x380 FirstPerson/start-reference/503x380
qemu=${RAYCASTER_QEMU:-$(command -v qemu-aarch64-static || command -v qemu-aarch64)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The instructions that one iteration of benchmark $1 runs, its setup included.
count() {
  "$qemu" -d in_asm,exec,nochain -D "$log" "$bench" --benchmark_filter="^$1\$" \
    --benchmark_min_time=0.000001 >/dev/null 2>&1
  awk '
    /^IN:/ { block = ""; next }
    /^0x[0-9a-f]+:/ { pc = substr($1, 3, length($1) - 3); if (block == "") block = pc; size[block]++; next }
    /^Trace / { split($4, f, "/"); pc = f[2]; sub(/^0+/, "", pc); total += size[pc] }
    END { printf "%d\n", total }' "$log"
}

floor=$(count MemoryFloor/503x380)
echo "MemoryFloor/503x380: $floor instructions, taken from each below"
for name in "$@"; do
  echo "$name: $(( $(count "$name") - floor )) instructions"
done
