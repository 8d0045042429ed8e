#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# skipping the package lists when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick libx11-dev libxext-dev libxtst-dev
  libwayland-dev weston libegl-mesa0 libgl1-mesa-dri
  clang libclang-rt-dev
  desktop-file-utils groff-base file
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
