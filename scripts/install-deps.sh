#!/usr/bin/env bash
# Installs the Debian packages of one set, skipping the package lists when
# they are all there already:
#   scripts/install-deps.sh run       what building and running the program needs (./run.sh)
#   scripts/install-deps.sh web       what building the web page needs (scripts/build-web.sh)
#   scripts/install-deps.sh web-test  and the page's drawing tests (scripts/build-web.sh --test)
#   scripts/install-deps.sh windows   the Windows cross build, and wine for its tests (scripts/build-windows.sh)
#   scripts/install-deps.sh arm64     the arm64 cross build, and qemu for its tests (scripts/build-arm64.sh)
#   scripts/install-deps.sh all       everything: the tests, the benchmark and the tools they use too,
#                                     the cross builds included (the default)
set -euo pipefail

# What the program and its window icon need to build and run.
run_packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libx11-dev libxext-dev libwayland-dev
  libdecor-0-plugin-1-cairo
)

# What the web page needs to build: Debian's emscripten, whose linking runs
# node with acorn, under CMake and make.
web_packages=(cmake make emscripten nodejs node-acorn)
# The page's drawing tests build GoogleTest from its sources.
web_test_packages=("${web_packages[@]}" libgtest-dev)

# What the tests, the benchmark, the package checks and the page's browser tests add.
# The system's error box needs the X core fonts on X11 and the dialog program
# zenity on Wayland, as a desktop has them; the tests hide zenity where they
# want the program's own box.
test_packages=(
  libgtest-dev libbenchmark-dev libmpfr-dev
  xvfb xauth x11-utils xdotool imagemagick libxtst-dev xfonts-base
  weston libegl-mesa0 libgl1-mesa-dri wayland-protocols libxkbcommon-dev zenity
  clang libclang-rt-dev
  desktop-file-utils groff-base file
  dpkg-dev lintian appstream
  chromium npm
)

# The Windows program, built with MinGW-w64 (GoogleTest from libgtest-dev's
# sources), its zip and installer; wine runs its tests, never ./run.sh.
windows_packages=(
  cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libgtest-dev
  wine wine64 zip nsis
)

# The arm64 program, its tools and tests, cross-built against Debian's arm64
# libraries beside the machine's own (multiarch), run under qemu-user.
arm64_packages=(
  cmake ninja-build pkg-config crossbuild-essential-arm64 qemu-user-static
  libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libfontconfig-dev:arm64 libpng-dev:arm64
  libx11-dev:arm64 libxext-dev:arm64 libxtst-dev:arm64 libwayland-dev:arm64 libxkbcommon-dev:arm64
  libgtest-dev:arm64 libbenchmark-dev:arm64 libmpfr-dev:arm64
  wayland-protocols libwayland-bin
)

case "${1:-all}" in
  run) wanted=("${run_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  web-test) wanted=("${web_test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  arm64) wanted=("${arm64_packages[@]}") ;;
  all) wanted=("${run_packages[@]}" "${web_test_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
    "${arm64_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [run|web|web-test|windows|arm64|all]" >&2
    exit 2
    ;;
esac

# A node from elsewhere brings its own npm, which Debian's npm would conflict
# with; a chromium or node on PATH serves as well as Debian's, and so does any
# qemu for arm64.
declare -A commands=([nodejs]=node [npm]=npm [chromium]=chromium [qemu-user-static]="qemu-aarch64-static qemu-aarch64")
# A package that a later Debian may have folded into another: where apt knows
# none by the first name, the second is installed.
declare -A successors=([qemu-user-static]=qemu-user)

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' && continue
  for command in ${commands[$package]:-}; do command -v "$command" >/dev/null && continue 2; done
  missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Packages of another architecture come once dpkg is told of it.
for package in "${missing[@]}"; do
  [[ $package == *:* ]] || continue
  dpkg --print-foreign-architectures | grep -qx "${package#*:}" || "${sudo[@]}" dpkg --add-architecture "${package#*:}"
done
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
for i in "${!missing[@]}"; do
  successor=${successors[${missing[$i]}]:-}
  [ -z "$successor" ] || apt-cache show "${missing[$i]}" >/dev/null 2>&1 || missing[i]=$successor
done
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
