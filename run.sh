#!/usr/bin/env bash
# Installs what the program needs, builds the program and its window icon, and
# opens the window; arguments go to the program (./run.sh MAP, ./run.sh --help).
# ./test.sh installs and builds everything else.
set -euo pipefail
# The build is made in this script's folder; the program runs in the caller's,
# where a relative MAP is.
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
(
  cd "$here"
  scripts/install-deps.sh run
  # A first configure leaves out the tests, whose packages only ./test.sh
  # installs, and builds with Ninja, which compiles the libraries side by side
  # where make waits for one library before the next (half the time on 8 cores);
  # a build/ configured before keeps its settings.
  [ -f build/CMakeCache.txt ] || cmake -G Ninja -S . -B build -DRAYCASTER_TESTS=OFF
  cmake --build build -j "$(nproc)" --target raycaster icons
)
exec "$here/build/raycaster" "$@"
