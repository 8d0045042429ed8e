#!/usr/bin/env bash
# Checks scripts/release.sh on a scratch repository that holds the source
# tree as it is, committed at a fixed time: its command line, that nothing is
# removed before the arguments and the work tree pass, that the page is built
# from the commit (never copied from an earlier build) or left out and said
# so, that only what the release ships is built, and that two runs give the
# same bytes, dated at the commit.
# Usage: check-release.sh SOURCE_DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo=$work/src
failed=0
fail() { echo "FAIL: $*"; failed=1; }

commit_time=1798148388  # 2026-12-24 21:39:48 UTC
mkdir "$repo"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 sh -c 'for file; do [ ! -e "$file" ] || cp --parents -P "$file" "$0"; done' "$repo")
cd "$repo" || exit 1
git init -q && git add -A &&
  GIT_AUTHOR_DATE=@$commit_time GIT_COMMITTER_DATE=@$commit_time git -c user.name=check -c user.email=check@example.org \
    commit -qm "the tree under test" || { echo "cannot make the scratch repository"; exit 1; }
export JOBS=${JOBS:-8}

# A run that must stop before removing anything: the old release stays.
keep_old_release() {
  mkdir -p dist-out build-release
  echo old >dist-out/kept
  echo old >build-release/kept
}
old_release_kept() { [ -f dist-out/kept ] && [ -f build-release/kept ]; }

for arg in -h --help; do
  keep_old_release
  output=$(scripts/release.sh "$arg" 2>&1)
  status=$?
  [ $status -eq 0 ] || fail "release.sh $arg: status $status"
  head -n1 <<<"$output" | grep -q '^usage: scripts/release.sh' || fail "release.sh $arg shows no usage: $(head -n 3 <<<"$output")"
  old_release_kept || fail "release.sh $arg removed the last release"
done
# Arguments it does not know, and no maintainer named (or an empty one).
for args in --bogus extra -D "--no-page --verbose" "-DRAYCASTER_MAINTAINER=x -x" "" --no-page \
  "-DRAYCASTER_MAINTAINER= --no-windows"; do
  keep_old_release
  # shellcheck disable=SC2086  # the table's rows are word lists
  scripts/release.sh $args >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 2 ] || fail "release.sh $args: status $status, not 2"
  grep -q '^usage: scripts/release.sh' "$work/err" || fail "release.sh $args shows no usage on standard error"
  [ ! -s "$work/out" ] || fail "release.sh $args wrote to standard output: $(head -n 3 "$work/out")"
  old_release_kept || fail "release.sh $args removed the last release"
done
grep -q "^release.sh: name the package's maintainer" <<<"$(scripts/release.sh --no-page 2>&1)" ||
  fail "release.sh does not ask for the maintainer"
maintainer="Release Check <check@example.org>"
keep_old_release
echo changed >>README.md
scripts/release.sh -DRAYCASTER_MAINTAINER="$maintainer" >"$work/out" 2>&1 &&
  fail "release.sh made a release from a changed work tree"
grep -q 'not committed' "$work/out" || fail "release.sh does not say the work tree has changes: $(head -n 3 "$work/out")"
old_release_kept || fail "release.sh removed the last release before refusing a changed work tree"
git checkout -q README.md

deb=raycaster_$(sed -nE 's/^project\(raycaster VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)_$(dpkg --print-architecture).deb
# Runs release.sh with the given arguments; copies dist-out/ to $work/NAME.
release() {
  local name=$1
  shift
  scripts/release.sh -DRAYCASTER_MAINTAINER="$maintainer" "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log"; fail "release.sh $* failed"; }
  cp -r dist-out "$work/$name"
  (cd dist-out && sha256sum --quiet -c SHA256SUMS) || fail "release.sh $*: SHA256SUMS does not match the files"
}
# The files SHA256SUMS names, in order.
summed() { awk '{ print $2 }' "$work/$1/SHA256SUMS" | paste -sd ' '; }

# A page from an earlier build lies where build-web.sh leaves it.
mkdir -p build-web
echo '<!DOCTYPE html><title>built from another commit</title>' >build-web/raycaster.html

release no-page --no-page --no-windows --no-arm64
grep -q 'no web page' "$work/no-page.log" || fail "release.sh --no-page does not say the page is left out"
grep -q 'no Windows zip' "$work/no-page.log" || fail "release.sh --no-windows does not say the zip is left out"
grep -q 'no arm64 package' "$work/no-page.log" || fail "release.sh --no-arm64 does not say the arm64 package is left out"
[ "$(summed no-page)" = "$deb raycaster-1.0.tar.gz" ] || fail "release.sh --no-page sums $(summed no-page)"
[ ! -e "$work/no-page/raycaster.html" ] || fail "release.sh --no-page ships a page"
# The maintainer named is the package's and signs its changelog; no homepage, no AppStream metadata.
[ "$(dpkg-deb --field "$work/no-page/$deb" Maintainer)" = "$maintainer" ] ||
  fail "the package's maintainer is $(dpkg-deb --field "$work/no-page/$deb" Maintainer)"
dpkg-deb --fsys-tarfile "$work/no-page/$deb" | tar -xO ./usr/share/doc/raycaster/changelog.gz | zcat |
  grep -qF -- " -- $maintainer  " || fail "the changelog is not signed by $maintainer"
grep -q 'no homepage, so the package has no AppStream metadata' "$work/no-page.log" ||
  fail "release.sh does not say the release has no homepage"
! dpkg-deb --contents "$work/no-page/$deb" | grep -q metainfo || fail "a release without homepage holds AppStream metadata"

release first
zip=raycaster-1.0-windows-x64.zip arm64_deb=raycaster_1.0_arm64.deb
[ "$(summed first)" = "$deb $arm64_deb raycaster-1.0.tar.gz raycaster.html $zip raycaster-1.0-windows-x64-setup.exe" ] ||
  fail "release.sh sums $(summed first)"
# The arm64 package: the same files as the native one, its programs built
# for arm64 and its libraries found for arm64.
[ "$(dpkg-deb --field "$work/first/$arm64_deb" Architecture)" = arm64 ] || fail "$arm64_deb is not for arm64"
dpkg-deb --field "$work/first/$arm64_deb" Depends | grep -q 'libsdl2-2.0-0 (>=' ||
  fail "$arm64_deb's dependencies were not computed: $(dpkg-deb --field "$work/first/$arm64_deb" Depends)"
contents() { dpkg-deb --fsys-tarfile "$1" | tar -t | sort | paste -sd ' '; }
[ "$(contents "$work/first/$arm64_deb")" = "$(contents "$work/first/$deb")" ] ||
  fail "$arm64_deb holds other files than $deb"
dpkg-deb --fsys-tarfile "$work/first/$arm64_deb" | tar -xO ./usr/games/raycaster | file - | grep -q 'ARM aarch64' ||
  fail "$arm64_deb's program is not built for arm64"
# The zip: one folder with the program, its map, the licence and a read-me,
# the text in CR LF, dated at the commit.
listing=$(unzip -Z1 "$work/first/$zip" | paste -sd ' ')
[ "$listing" = "raycaster-1.0/LICENSE.txt raycaster-1.0/README.txt raycaster-1.0/data/map1.txt raycaster-1.0/raycaster.exe" ] ||
  fail "the zip holds $listing"
for text in LICENSE.txt README.txt data/map1.txt; do
  unzip -p "$work/first/$zip" "raycaster-1.0/$text" | grep -q $'[^\r]$' && fail "the zip's $text has a line without CR LF"
done
zip_dates=$(TZ=UTC unzip -Z -T "$work/first/$zip" | awk '/^-/ { print $7 }' | sort -u)
[ "$zip_dates" = "20261224.213948" ] || fail "the zip's files are dated $zip_dates"
cmp -s build-web/raycaster.html "$work/first/raycaster.html" && fail "release.sh ships the page of an earlier build"
grep -q 'no web page' "$work/first.log" && fail "release.sh says it has no page, though emscripten is installed"
grep -q '<canvas' "$work/first/raycaster.html" || fail "the released page holds no canvas"
for folder in build-release build-release-arm64; do
  programs=$(find "$folder" -maxdepth 1 -type f -executable -printf '%f\n' | sort | paste -sd ' ')
  [ "$programs" = "raycaster raycaster-snapshot" ] || fail "the release builds the programs $programs in $folder"
done
[ -z "$(find build-release-web -maxdepth 1 -name 'raycaster-bench*' -print -quit)" ] || fail "the release builds the benchmark page"
# Every file in the package, and the package's own members, dated at the commit.
for package in "$deb" "$arm64_deb"; do
  dates=$(dpkg-deb --fsys-tarfile "$work/first/$package" | TZ=UTC tar -tv --full-time | awk '{ print $4 "T" $5 }' | sort -u)
  [ "$dates" = "2026-12-24T21:39:48" ] || fail "$package's files are dated $dates"
done

release second
for file in "$work"/first/* "$work"/second/*; do
  name=$(basename "$file")
  cmp -s "$work/first/$name" "$work/second/$name" || fail "two runs give different $name"
done
for name in "$deb" raycaster-1.0.tar.gz; do
  cmp -s "$work/no-page/$name" "$work/first/$name" || fail "--no-page gives another $name"
done
[ $failed -eq 0 ] && echo "release.sh: usage, refusals, page and builds as they should be; two runs: $(summed second)"
exit $failed
