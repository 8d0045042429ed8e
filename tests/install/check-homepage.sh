#!/usr/bin/env bash
# Configures a scratch build with a homepage and checks that the AppStream
# metadata (validated, and naming their developer), the copyright file and the
# package name it and the screenshots below it.
# Usage: check-homepage.sh SOURCE_DIR APPSTREAMCLI
set -euo pipefail
source=$1 appstreamcli=$2
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
homepage=https://example.org/raycaster/
cmake -S "$source" -B "$build" -DRAYCASTER_TESTS=OFF -DRAYCASTER_TOOLS=OFF -DRAYCASTER_HOMEPAGE=$homepage >/dev/null
failed=0
fail() { echo "FAIL: $*"; failed=1; }
metainfo=$build/dist/org.tolvar.raycaster.metainfo.xml
"$appstreamcli" validate --no-net --pedantic "$metainfo" || fail "the AppStream metadata is not valid"
# What lintian on Debian 13 runs on the package: the tree with the metadata and the menu entry.
mkdir -p "$build/tree/usr/share/metainfo" "$build/tree/usr/share/applications"
cp "$metainfo" "$build/tree/usr/share/metainfo/"
cp "$source/dist/org.tolvar.raycaster.desktop" "$build/tree/usr/share/applications/"
"$appstreamcli" validate-tree --no-net --pedantic "$build/tree" || fail "the metadata's tree is not valid"
grep -qx "  <url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metadata name no homepage"
# AppStream 1.0 wants the developer as an element with an id, the name inside;
# Debian 12's validator passes either form, so it is looked at here.
if ! grep -qx '  <developer id="[a-z0-9.]*">' "$metainfo" ||
  ! grep -qx '    <name>the raycaster developers</name>' "$metainfo" || grep -q '<developer_name>' "$metainfo"; then
  fail "the metadata name no developer element with an id and a name"
fi
for picture in first-person map hall; do
  grep -q ">${homepage}docs/$picture.png</image>" "$metainfo" || fail "the metadata show no $picture.png"
done
grep -qx "Source: $homepage" "$build/dist/copyright" || fail "the copyright file names no Source"
grep -qxF "set(CPACK_DEBIAN_PACKAGE_HOMEPAGE \"$homepage\")" "$build/CPackConfig.cmake" ||
  fail "the package names no homepage"
exit $failed
