#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# skipping the package lists when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick libx11-dev libxext-dev libxtst-dev
  clang libclang-rt-dev
  desktop-file-utils groff-base file
  emscripten nodejs node-acorn
  chromium npm
)

# A node from elsewhere brings its own npm, which Debian's npm would conflict
# with; a chromium or node on PATH serves as well as Debian's.
declare -A commands=([nodejs]=node [npm]=npm [chromium]=chromium)

missing=()
for package in "${packages[@]}"; do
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
