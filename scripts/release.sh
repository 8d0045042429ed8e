#!/usr/bin/env bash
# Makes the release's files in dist-out/ from the HEAD commit: the Debian
# package from a fresh Release build of its own in build-release/, the arm64
# one from a cross build in build-release-arm64/, the source
# tarball, the web page from a fresh build of its own in build-release-web/,
# and SHA256SUMS over them. Every file's bytes depend on the commit alone:
# its time is SOURCE_DATE_EPOCH, so two runs on one commit give the same files.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: scripts/release.sh -DRAYCASTER_MAINTAINER="Name <address>" [--no-page] [--no-windows]
                         [--no-arm64] [-DNAME=VALUE...]
       scripts/release.sh -h | --help

Makes dist-out/ from the HEAD commit, which must hold every change: the
Debian package, the arm64 Debian package (cross-built; left out, and said
so, when the cross compiler or the arm64 libraries are not installed:
scripts/install-deps.sh arm64), the source tarball, the web page (built with emscripten;
left out, and said so, when emscripten is not installed), the Windows zip
and installer (built with MinGW-w64; left out, and said so, when it is not
installed) and SHA256SUMS. Two runs on the same commit give the same bytes.

  --no-page       leave the web page out
  --no-windows    leave the Windows zip and installer out
  --no-arm64      leave the arm64 package out
  -DRAYCASTER_MAINTAINER="Name <address>"
                  the package's maintainer, who signs its changelog: needed
  -DNAME=VALUE    a setting for the package's CMake configure step, such as
                  -DRAYCASTER_HOMEPAGE=https://example.org/raycaster/
                  (without a homepage the package has no AppStream metadata)
  -h, --help      show this text

JOBS sets the builds' parallel jobs (all cores by default).
EOF
}
die() {
  echo "release.sh: $*" >&2
  exit 1
}

# Every argument is understood before anything is touched.
page=yes
windows=yes
arm64=yes
cmake_settings=()
maintainer=""
homepage=""
for arg in "$@"; do
  case $arg in
    -h | --help) usage; exit 0 ;;
    --no-page) page=no ;;
    --no-windows) windows=no ;;
    --no-arm64) arm64=no ;;
    -DRAYCASTER_MAINTAINER=?* | -DRAYCASTER_MAINTAINER:STRING=?*) maintainer=${arg#*=} ;;&
    -DRAYCASTER_HOMEPAGE=?* | -DRAYCASTER_HOMEPAGE:STRING=?*) homepage=${arg#*=} ;;&
    -D?*) cmake_settings+=("$arg") ;;
    *)
      echo "release.sh: unknown argument: $arg" >&2
      usage >&2
      exit 2
      ;;
  esac
done
# The default maintainer reaches no one: a release is signed by someone who can be reached.
if [ -z "$maintainer" ]; then
  echo "release.sh: name the package's maintainer: -DRAYCASTER_MAINTAINER=\"Name <address>\"" >&2
  usage >&2
  exit 2
fi

version=$(sed -nE 's/^project\(raycaster VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
# The tarball holds the HEAD commit, so anything not committed would be in the package alone.
[ -z "$(git status --porcelain --untracked-files=no)" ] || die "the work tree has changes not committed"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
if [ $page = yes ] && ! command -v emcmake >/dev/null; then
  echo "release.sh: no emcmake (package emscripten: scripts/install-deps.sh web), so the release has no web page"
  page=no
fi
if [ $windows = yes ] && ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "release.sh: no MinGW-w64 (scripts/install-deps.sh windows), so the release has no Windows zip"
  windows=no
fi
if [ $arm64 = yes ] && ! { command -v aarch64-linux-gnu-g++ >/dev/null &&
  dpkg-query -W -f='${Status}' libsdl2-dev:arm64 2>/dev/null | grep -q 'install ok installed'; }; then
  echo "release.sh: no arm64 cross compiler and libraries (scripts/install-deps.sh arm64), so the release has no arm64 package"
  arm64=no
fi
jobs=${JOBS:-$(nproc)}
out=dist-out
rm -rf build-release build-release-web build-release-windows build-release-arm64 "$out"
mkdir -p "$out"

# The package ships the program and the snapshot tool, which also draws the icons;
# the tests and the tools that are not installed stay out of the build.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DRAYCASTER_TESTS=OFF -DRAYCASTER_TOOLS=ON \
  -DRAYCASTER_DEVELOPER_TOOLS=OFF "${cmake_settings[@]}"
cmake --build build-release -j "$jobs"
(cd build-release && cpack -G DEB)
deb=$(cd build-release && ls raycaster_"$version"_*.deb)
cp "build-release/$deb" "$out/"
debs=("$deb")

# The same package for arm64; its icons are drawn by its own snapshot tool under qemu.
if [ $arm64 = yes ]; then
  cmake -S . -B build-release-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRAYCASTER_TESTS=OFF -DRAYCASTER_TOOLS=ON -DRAYCASTER_DEVELOPER_TOOLS=OFF \
    "${cmake_settings[@]}"
  cmake --build build-release-arm64 -j "$jobs"
  (cd build-release-arm64 && cpack -G DEB)
  cp "build-release-arm64/raycaster_${version}_arm64.deb" "$out/"
  debs+=("raycaster_${version}_arm64.deb")
else
  echo "release.sh: the release has no arm64 package"
fi

tarball=raycaster-$version.tar.gz
git archive --format=tar.gz --prefix="raycaster-$version/" -o "$out/$tarball" HEAD
files=("${debs[@]}" "$tarball")

if [ $page = yes ]; then
  emcmake cmake -S . -B build-release-web -DCMAKE_BUILD_TYPE=Release
  cmake --build build-release-web -j "$jobs" --target raycaster-page
  cp build-release-web/raycaster.html "$out/"
  files+=(raycaster.html)
else
  echo "release.sh: the release has no web page"
fi
if [ $windows = yes ]; then
  cmake -S . -B build-release-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DRAYCASTER_TESTS=OFF
  cmake --build build-release-windows -j "$jobs" --target raycaster
  while read -r made; do files+=("$(basename "$made")"); done < <(scripts/package-windows.sh build-release-windows "$out")
else
  echo "release.sh: the release has no Windows zip"
fi
(cd "$out" && sha256sum "${files[@]}" >SHA256SUMS)

if command -v lintian >/dev/null; then
  for package in "${debs[@]}"; do
    echo "== lintian --pedantic --display-info $package"
    lintian --pedantic --display-info "$out/$package" || true
  done
fi
echo "release.sh: the package's maintainer is $(dpkg-deb --field "$out/$deb" Maintainer)"
[ -n "$homepage" ] || echo "release.sh: the release has no homepage, so the package has no AppStream metadata"
echo "== $out"
(cd "$out" && ls -l && cat SHA256SUMS)
