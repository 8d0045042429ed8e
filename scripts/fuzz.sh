#!/usr/bin/env bash
# Fuzzes the map loader: builds its libFuzzer target with clang in build-fuzz
# and runs it for SECONDS (default 60) on a fresh copy of the seed corpus.
#   scripts/fuzz.sh          the short run of the test suite
#   scripts/fuzz.sh 3600     a longer run
# Exits 1 when the fuzzer finds an input that crashes the loader or loads
# wrongly; such inputs are kept in build-fuzz/crashes/. To read why one failed:
#   build-fuzz/tests/robustness/fuzz/load_map_fuzzer build-fuzz/crashes/<file>
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
fuzz_dir=tests/robustness/fuzz
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRAYCASTER_SANITIZE=ON -DRAYCASTER_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target load_map_fuzzer >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$fuzz_dir/seeds" "$work/corpus"
mkdir "$work/artifacts"
seeds=$(ls "$work/corpus" | wc -l)

# The target keeps its scratch map in /dev/shm where there is one, else in TMPDIR.
# Standard error of the loader's own messages is closed (-close_fd_mask=2); the
# fuzzer's and the sanitizers' reports still come through. 70000 bytes hold a
# full grid of 257 lines of 256 symbols with room to spare.
status=0
TMPDIR=$work "$build/$fuzz_dir/load_map_fuzzer" "$work/corpus" -dict="$fuzz_dir/map.dict" \
  -max_total_time="$seconds" -max_len=70000 -timeout=10 -close_fd_mask=2 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" >"$work/log" 2>&1 || status=$?

grep -E '^(#[0-9]+[[:space:]]+DONE|stat::|==[0-9]+==|SUMMARY)' "$work/log" || true
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
corpus=$(ls "$work/corpus" | wc -l)
bytes=$(cat "$work/corpus"/* | wc -c)
echo "fuzz: ${runs:-?} executions in $seconds s (${rate:-?}/s); corpus $seeds seeds -> $corpus inputs, $bytes bytes"

if [ "$status" -ne 0 ] || [ -n "$(ls "$work/artifacts")" ]; then
  mkdir -p "$build/crashes"
  cp "$work/artifacts"/* "$build/crashes/" 2>/dev/null || true
  tail -n 60 "$work/log"
  # Each failing input once more, with the loader's standard error, for the reason.
  for input in "$work/artifacts"/*; do
    [ -f "$input" ] && "$build/$fuzz_dir/load_map_fuzzer" "$input" 2>&1 | grep -v "^INFO:" | head -n 40 || true
  done
  echo "fuzz: FAILED (status $status); inputs kept in $build/crashes/"
  exit 1
fi
echo "fuzz: no crash"
