#!/usr/bin/env bash
# Cross-compiles the Windows program build-windows/raycaster.exe with Debian's
# MinGW-w64, and its tests, which ctest runs under wine:
#   scripts/build-windows.sh          the program and the tests
#   scripts/build-windows.sh --test   and runs the tests under wine (scripts/wine-test.sh)
# Arguments after --test, or all of them without it, go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
test=0
if [ "${1:-}" = --test ]; then
  test=1
  shift
fi
scripts/install-deps.sh windows
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@"
jobs=$(nproc)
cmake --build build-windows -j "$(( jobs < 8 ? jobs : 8 ))"
ls -l build-windows/raycaster.exe 2>/dev/null || true
if [ $test = 1 ]; then
  scripts/wine-test.sh ctest --test-dir build-windows --output-on-failure -j "$(( jobs < 8 ? jobs : 8 ))"
fi
