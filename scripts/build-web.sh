#!/usr/bin/env bash
# Builds the page build-web/raycaster.html and the benchmark page
# build-web/raycaster-bench.html with Debian's emscripten: each one file that
# holds the program and the shipped map.
#   scripts/build-web.sh          the pages
#   scripts/build-web.sh --test   and the drawing tests built for WebAssembly, run by node
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
[ "${1:-}" = --test ] && tests=ON
if [ $tests = ON ]; then scripts/install-deps.sh web-test; else scripts/install-deps.sh web; fi
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DRAYCASTER_WEB_TESTS=$tests
jobs=$(nproc)
cmake --build build-web -j "$(( jobs < 8 ? jobs : 8 ))"
ls -l build-web/raycaster.html build-web/raycaster-bench.html
# The page is one download: it must stay small.
size=$(stat -c %s build-web/raycaster.html)
if [ "$size" -gt $((2 * 1024 * 1024)) ]; then
  echo "build-web/raycaster.html is $size bytes, more than 2 MB" >&2
  exit 1
fi
if [ $tests = ON ]; then
  ctest --test-dir build-web --output-on-failure
fi
