#!/usr/bin/env bash
# Builds the first-person drawing tests for aarch64 with Debian's cross
# compiler and runs them under qemu-user. There the view draws with the
# reference kernels alone; the equivalence test then checks that level only.
# The top-down map's tests stay out: its text needs the font library, which
# this run does not install for aarch64.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++-aarch64-linux-gnu qemu-user-static libgtest-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

out=build-aarch64
mkdir -p "$out"
gtest=/usr/src/googletest/googletest
flags=(-std=c++20 -O2 -Wall -Wextra -ffp-contract=off -fno-fast-math -I. -I"$gtest/include" -I"$gtest")
sources=(
  world/Numbers.cpp world/MapLoader.cpp world/TextEncoding.cpp world/Trigonometry.cpp world/ExactTrigonometry.cpp
  platform/Surface.cpp platform/Program.cpp
  render/Angles.cpp render/RayMarch.cpp render/WallColumn.cpp render/View3D.cpp render/RowFill.cpp
  render/Kernels.cpp
  tests/support/TempDir.cpp
  tests/render/RayMarchTest.cpp tests/render/WallColumnTest.cpp tests/render/View3DTest.cpp
  tests/render/AngleTest.cpp tests/render/KernelLevelsTest.cpp
  "$gtest/src/gtest-all.cc" "$gtest/src/gtest_main.cc"
)
objects=()
for source in "${sources[@]}"; do objects+=("$out/$(basename "${source%.*}").o"); done

printf '%s\n' "${sources[@]}" | xargs -P 6 -I{} sh -c \
  'aarch64-linux-gnu-g++ "$@" -c "{}" -o "'"$out"'/$(basename "{}" | sed "s/\.[a-z]*$//").o"' _ "${flags[@]}"
# Static, so that qemu needs no aarch64 libraries at run time.
aarch64-linux-gnu-g++ -static -o "$out/render_tests" "${objects[@]}" -pthread
file "$out/render_tests"
qemu-aarch64-static "$out/render_tests" "$@"
