#!/usr/bin/env bash
# Makes the release's files in dist-out/: the Debian package from a fresh
# Release build of its own in build-release/, the source tarball of the HEAD
# commit, the web page when build-web/ holds one, and SHA256SUMS over them.
# Arguments go to CMake's configure step, above all the package's maintainer:
#   scripts/release.sh -DRAYCASTER_MAINTAINER="Name <address>"
# JOBS sets the build's parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
die() {
  echo "release.sh: $*" >&2
  exit 1
}

version=$(sed -nE 's/^project\(raycaster VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
# The tarball holds the HEAD commit, so anything not committed would be in the package alone.
[ -z "$(git status --porcelain --untracked-files=no)" ] || die "the work tree has changes not committed"
out=dist-out
rm -rf build-release "$out"
mkdir -p "$out"

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DRAYCASTER_TESTS=OFF "$@"
cmake --build build-release -j "${JOBS:-$(nproc)}"
(cd build-release && cpack -G DEB)
deb=$(cd build-release && ls raycaster_"$version"_*.deb)
cp "build-release/$deb" "$out/"

tarball=raycaster-$version.tar.gz
git archive --format=tar.gz --prefix="raycaster-$version/" -o "$out/$tarball" HEAD
files=("$deb" "$tarball")

if [ -f build-web/raycaster.html ]; then
  cp build-web/raycaster.html "$out/"
  files+=(raycaster.html)
else
  echo "release.sh: no build-web/raycaster.html, so the release has no web page"
fi
(cd "$out" && sha256sum "${files[@]}" >SHA256SUMS)

maintainer=$(dpkg-deb --field "$out/$deb" Maintainer)
if command -v lintian >/dev/null; then
  echo "== lintian --pedantic --display-info $deb"
  lintian --pedantic --display-info "$out/$deb" || true
fi
case $maintainer in
  *@localhost*) echo "release.sh: warning: the package's maintainer is the default, $maintainer;" \
    "give -DRAYCASTER_MAINTAINER=\"Name <address>\"" >&2 ;;
esac
echo "== $out"
(cd "$out" && ls -l && cat SHA256SUMS)
