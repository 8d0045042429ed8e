#!/usr/bin/env bash
# Installs what is missing, builds, and opens the raycaster's window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
exec build/raycaster
