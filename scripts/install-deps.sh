#!/usr/bin/env bash
# Installs the Debian packages of one set, skipping the package lists when
# they are all there already:
#   scripts/install-deps.sh run   what building and running the program needs (./run.sh)
#   scripts/install-deps.sh all   everything: the tests, the benchmark and the tools they use too (the default)
set -euo pipefail

# What the program and its window icon need to build and run.
run_packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libx11-dev libxext-dev libwayland-dev
)

# What the tests, the benchmark, the package checks and the page add to them.
test_packages=(
  libgtest-dev libbenchmark-dev libmpfr-dev
  xvfb xauth x11-utils xdotool imagemagick libxtst-dev
  weston libegl-mesa0 libgl1-mesa-dri
  clang libclang-rt-dev
  desktop-file-utils groff-base file
  dpkg-dev lintian appstream
  emscripten nodejs node-acorn
  chromium npm
)

case "${1:-all}" in
  run) wanted=("${run_packages[@]}") ;;
  all) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [run|all]" >&2
    exit 2
    ;;
esac

# A node from elsewhere brings its own npm, which Debian's npm would conflict
# with; a chromium or node on PATH serves as well as Debian's.
declare -A commands=([nodejs]=node [npm]=npm [chromium]=chromium)

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && continue
  [ -n "${commands[$package]:-}" ] && command -v "${commands[$package]}" >/dev/null && continue
  missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
