#!/usr/bin/env bash
# Installs the build into a scratch root and checks what a desktop expects of
# it: the programs through their links, the menu entry, the icons and the
# manual pages. Usage: check-install.sh BUILD_DIR VERSION DESKTOP_FILE_VALIDATE
set -euo pipefail
build=$1 version=$2 validate=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for file in lib/raycaster/raycaster lib/raycaster/raycaster-snapshot lib/raycaster/data/map1.txt \
  lib/raycaster/data/raycaster.png share/applications/raycaster.desktop \
  share/man/man6/raycaster.6.gz share/man/man6/raycaster-snapshot.6.gz; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done

# The links in bin must lead to the programs, which find their data beside themselves.
[ "$("$usr/bin/raycaster" --version)" = "raycaster $version" ] || fail "bin/raycaster --version"
"$usr/bin/raycaster-snapshot" "$usr/lib/raycaster/data/map1.txt" - --size 4x3 ||
  fail "bin/raycaster-snapshot cannot draw the installed map"

"$validate" "$usr/share/applications/raycaster.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=raycaster %f' "$usr/share/applications/raycaster.desktop" || fail "the entry does not start raycaster"

# The icons are PNG files of their folder's size (width and height from the IHDR chunk).
for size in 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/raycaster.png
  [ -f "$icon" ] || { fail "no ${size}x${size} icon"; continue; }
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
  [ $(((w0 << 24) + (w1 << 16) + (w2 << 8) + w3))x$(((h0 << 24) + (h1 << 16) + (h2 << 8) + h3)) = ${size}x${size} ] ||
    fail "the ${size}x${size} icon has another size"
done
cmp -s "$usr/lib/raycaster/data/raycaster.png" "$usr/share/icons/hicolor/128x128/apps/raycaster.png" ||
  fail "the window's icon is not the 128-pixel menu icon"

for page in "$usr"/share/man/man6/*.6.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
exit $failed
