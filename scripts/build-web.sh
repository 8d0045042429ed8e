#!/usr/bin/env bash
# Builds the page build-web/raycaster.html (and the benchmark page beside it)
# with Debian's emscripten: one file that holds the program and its map.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# emcc's own scripts need Debian's node modules, which a node from elsewhere
# does not look for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release
cmake --build build-web -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
ls -l build-web/raycaster.html
