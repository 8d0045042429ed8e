#!/usr/bin/env bash
# Installs the build into a scratch root and checks what a desktop and a
# distribution expect of it: Debian's places for a game, the programs finding
# their data from their own folder, the menu entry (validated), no AppStream
# metadata in a build without a homepage, the icons, the manual pages, the
# copyright and changelog; then makes the Debian package into a scratch folder
# and checks what it alone holds, and has lintian check it.
# Usage: check-install.sh BUILD_DIR VERSION DESKTOP_FILE_VALIDATE CPACK START_POSE_PROBE
set -euo pipefail
build=$1 version=$2 validate=$3 cpack=$4 probe=$5
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root/install cmake --install "$build" --prefix /usr >/dev/null
usr=$root/install/usr
failed=0
fail() { echo "FAIL: $*"; failed=1; }

id=org.tolvar.raycaster
data=share/games/raycaster/data
for file in games/raycaster games/raycaster-snapshot $data/map1.txt $data/raycaster.png \
  share/applications/$id.desktop \
  share/man/man6/raycaster.6.gz share/man/man6/raycaster-snapshot.6.gz \
  share/doc/raycaster/copyright share/doc/raycaster/changelog.gz; do
  [ -f "$usr/$file" ] || fail "$file is not installed"
done
for folder in bin lib share/lintian share/metainfo; do
  [ ! -e "$usr/$folder" ] || fail "something is installed in $folder: $(cd "$usr" && find "$folder" | head -n3)"
done

[ "$("$usr/games/raycaster" --version)" = "raycaster $version" ] || fail "games/raycaster --version"
"$usr/games/raycaster-snapshot" "$usr/$data/map1.txt" - --size 4x3 ||
  fail "games/raycaster-snapshot cannot draw the installed map"
# A program in games/ reads the installed map, where the probe sees it too.
cp "$probe" "$usr/games/start-pose-probe"
probed=$("$usr/games/start-pose-probe" | head -n1)
rm "$usr/games/start-pose-probe"
[ "$probed" = "$usr/$data/map1.txt" ] || fail "the installed program reads its map from $probed"

"$validate" "$usr/share/applications/$id.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=raycaster %f' "$usr/share/applications/$id.desktop" || fail "the entry does not start raycaster"
# The build has no homepage, so nothing may name a web address of the project's.
! grep -E '^Source:' "$usr/share/doc/raycaster/copyright" ||
  fail "the copyright file names an address though the build has no homepage"

# The icons are PNG files of their folder's size (width and height from the IHDR chunk).
for size in 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/raycaster.png
  [ -f "$icon" ] || { fail "no ${size}x${size} icon"; continue; }
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
  [ $(((w0 << 24) + (w1 << 16) + (w2 << 8) + w3))x$(((h0 << 24) + (h1 << 16) + (h2 << 8) + h3)) = ${size}x${size} ] ||
    fail "the ${size}x${size} icon has another size"
done
cmp -s "$usr/$data/raycaster.png" "$usr/share/icons/hicolor/128x128/apps/raycaster.png" ||
  fail "the window's icon is not the 128-pixel menu icon"

for page in "$usr"/share/man/man6/*.6.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
zcat "$usr/share/doc/raycaster/changelog.gz" | head -n1 | grep -q "^raycaster ($version) " ||
  fail "the changelog does not begin with version $version"

# The package, from the same build, judged by lintian: nothing may be wrong,
# not even with the default maintainer, who also signs the changelog.
for tool in lintian dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool here, the package is not checked"; exit $failed; }
done
if "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$root/package" >"$root/cpack.log" 2>&1; then
  deb=$(ls "$root"/package/raycaster_*.deb)
  # Read whole first: grep -q would leave dpkg-deb writing into a closed pipe.
  contents=$(dpkg-deb --contents "$deb")
  grep -q ' \./usr/share/lintian/overrides/raycaster$' <<<"$contents" || fail "the package holds no lintian overrides"
  # SDL loads libdecor's plugin for a Wayland window's title bar; nothing else names it.
  grep -q '\<libdecor-0-plugin-1-cairo\>' <<<"$(dpkg-deb --field "$deb" Depends)" ||
    fail "the package does not depend on libdecor's plugin"
  report=$(lintian --pedantic --display-info "$deb" 2>&1) || true
  [ -z "$report" ] || printf 'lintian --pedantic --display-info %s:\n%s\n' "$(basename "$deb")" "$report"
  ! grep -qE '^[EW]: ' <<<"$report" || fail "lintian finds errors or warnings in the package"
else
  cat "$root/cpack.log"
  fail "cpack -G DEB failed"
fi
exit $failed
