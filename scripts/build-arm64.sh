#!/usr/bin/env bash
# Cross-compiles for 64-bit ARM (arm64) with Debian's cross compiler into
# build-arm64/: the program, the snapshot tool, the benchmark and the tests,
# the same CMake targets as the native build. ctest runs the tests under qemu:
#   scripts/build-arm64.sh          builds
#   scripts/build-arm64.sh --test   and runs the tests that need no display under qemu
# Under --test the window tests, the benchmark's run, the package checks and
# the script tests stay out: the window tests drive the arm64 program from the
# native build's tests (test.sh), and the packages and scripts are checked
# natively (the script tests run ./run.sh, which builds the native program).
# Arguments after --test, or all of them without it, go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
test=0
if [ "${1:-}" = --test ]; then
  test=1
  shift
fi
scripts/install-deps.sh arm64
cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DRAYCASTER_TESTS=ON -DRAYCASTER_TOOLS=ON "$@"
jobs=$(nproc)
cmake --build build-arm64 -j "$(( jobs < 8 ? jobs : 8 ))"
file build-arm64/raycaster
if [ $test = 1 ]; then
  ctest --test-dir build-arm64 --output-on-failure -j "$(( jobs < 8 ? jobs : 8 ))" --timeout 600 \
    -LE 'window|wine|soak|bench|release|install|scripts'
fi
