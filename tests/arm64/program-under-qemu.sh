#!/bin/sh
# Stands in for the program in the native window tests' folders: runs the arm64
# build named by RAYCASTER_ARM64_PROGRAM under qemu, from a copy beside this
# file, where the program looks for its data as the folder's own would.
set -e
copy=$(dirname "$0")/.raycaster-arm64
[ -x "$copy" ] || cp "$RAYCASTER_ARM64_PROGRAM" "$copy"
qemu=${RAYCASTER_QEMU:-$(command -v qemu-aarch64-static || command -v qemu-aarch64)}
exec "$qemu" -0 "$0" "$copy" "$@"
