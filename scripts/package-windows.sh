#!/usr/bin/env bash
# Packs a Windows build into raycaster-VERSION-windows-x64.zip: the stripped
# program, data\map1.txt, the licence and a short read-me, the text files with
# CR LF line ends, everything in one folder raycaster-VERSION; and, where
# makensis is installed, the same files as the installer
# raycaster-VERSION-windows-x64-setup.exe (dist/windows-installer.nsi). With
# SOURCE_DATE_EPOCH set, their bytes depend on the sources alone. Prints the
# files it made, one a line.
#   scripts/package-windows.sh BUILD_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: scripts/package-windows.sh BUILD_DIR OUT_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -nE 's/^project\(raycaster VERSION ([0-9.]+).*/\1/p' "$root/CMakeLists.txt")
name=raycaster-$version-windows-x64
[ -f "$build/raycaster.exe" ] || { echo "package-windows.sh: no $build/raycaster.exe" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/raycaster-$version
mkdir -p "$folder/data"
stamp=${SOURCE_DATE_EPOCH:-$(date +%s)}
# strip dates the image it writes: at SOURCE_DATE_EPOCH, not now.
SOURCE_DATE_EPOCH=$stamp x86_64-w64-mingw32-strip -o "$folder/raycaster.exe" "$build/raycaster.exe"
# The map is CR LF already, as its format wants; the others get it here.
cp "$root/data/map1.txt" "$folder/data/map1.txt"
crlf() { sed -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"; }
crlf "$root/LICENSE" "$folder/LICENSE.txt"
crlf "$root/dist/windows-readme.txt" "$folder/README.txt"

# Fixed times and no extra attributes, in a fixed order.
find "$folder" -exec touch -h -d "@$stamp" {} +
rm -f "$out/$name.zip"
(cd "$stage" && find "raycaster-$version" | LC_ALL=C sort | TZ=UTC zip -X -D -9 -q "$out/$name.zip" -@)
echo "$out/$name.zip"
if command -v makensis >/dev/null; then
  makensis -V2 -DVERSION="$version" -DSOURCE="$folder" -DOUT="$out/$name-setup.exe" \
    "$root/dist/windows-installer.nsi" >&2
  echo "$out/$name-setup.exe"
fi
