#!/usr/bin/env bash
# Tries the README's two commands as a new user would, on each Debian release
# asked for: a fresh root of that release holding only apt, git, sudo and
# ca-certificates (and an X server with xdotool, standing in for the desktop),
# this repository's HEAD commit cloned into it, then ./run.sh and ./test.sh
# there, and the Debian package made there installed into a second fresh root
# of the same release. Needs root; takes 10 to 15 minutes a release. Prints,
# for each release, the test summary, whether the window appeared and after
# how many seconds, and each check's outcome, and exits non-zero when any
# failed.
#
#   sudo scripts/fresh-check.sh                 Debian 12 and then 13
#   sudo scripts/fresh-check.sh --release 13    one of them (12 or 13)
#   sudo scripts/fresh-check.sh --with-zenity   the roots start with zenity too
#
# Both releases by default, since a change to the packages is as likely to
# break the release one is not on. --with-zenity tries a desktop that has
# GNOME's dialog program, which a program's error box may be shown with.
#
# Each check is a function that runs in the root and returns its status; add
# one to `checks` below to try one more thing on the same root (window_appears
# opens any command's window, such as an installed program's). A variant of
# the roots is an option that adds to `root_packages`, as --with-zenity does.
set -uo pipefail

usage() {
  sed -n 's/^#   sudo //p' "$0"
}

caption="Tolvar's  raycaster"
repo=$(cd "$(dirname "$0")/.." && pwd)
declare -A codenames=([12]=bookworm [13]=trixie)
# What every fresh root starts with besides apt.
root_packages=(git sudo ca-certificates)
variant=""
release=""
codename=""
work=""
root=""
mounted=()
children=()

die() {
  echo "fresh-check.sh: $*" >&2
  exit 2
}

# Every process still running inside either root: started by this script, but
# perhaps in process groups of their own (the tests start programs so).
processes_in_roots() {
  local entry
  for entry in /proc/[0-9]*; do
    case "$(readlink "$entry/root" 2>/dev/null)" in "$work"/*) echo "${entry#/proc/}" ;; esac
  done
}

cleanup() {
  local pid i
  for pid in "${children[@]}"; do kill -- "-$pid" 2>/dev/null; done
  if [ -n "$work" ]; then
    for signal in TERM KILL; do
      for pid in $(processes_in_roots); do kill "-$signal" "$pid" 2>/dev/null; done
      for _ in $(seq 20); do [ -z "$(processes_in_roots)" ] && break; sleep 0.1; done
    done
  fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  # Nothing of the host may still be mounted below the root when it goes.
  if [ -n "$work" ] && ! findmnt -rn -o TARGET | grep -q "^$work/"; then rm -rf --one-file-system "$work"; fi
}

# Mounts privately, so that nothing mounted below the root reaches the host.
mount_in_root() {
  local target=$root$1
  shift
  mount "$@" "$target" || die "cannot mount $target"
  mounted+=("$target")
  mount --make-private "$target"
}

# Commands in the root run as its root user, with a clean environment.
root_env=(/usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  LANG=C.UTF-8 TERM=dumb NODE_EXTRA_CA_CERTS=/etc/ssl/host-certificates.crt)
in_root() { chroot "$root" "${root_env[@]}" "$@"; }

# Makes $root of $codename with apt, root_packages and the packages of the
# comma-separated list given, if any.
make_root() {
  command -v mmdebstrap >/dev/null || {
    echo "Installing mmdebstrap"
    DEBIAN_FRONTEND=noninteractive apt-get update -q && \
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap
  } || die "cannot install mmdebstrap"
  local mirrors packages
  # The release's own suites from this machine's Debian mirror, whatever release the machine runs.
  mapfile -t mirrors < <("$repo/scripts/debian-sources.sh" "$codename")
  packages=$(IFS=,; echo "${root_packages[*]}${1:+,$1}")
  echo "== making a fresh Debian $release ($codename) root in $root with $packages from:"
  printf '   %s\n' "${mirrors[@]}"
  mmdebstrap --variant=apt --include="$packages" "$codename" "$root" "${mirrors[@]}" || die "mmdebstrap failed"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # npm in the root trusts what the host trusts, such as a proxy's own authority.
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/host-certificates.crt" 2>/dev/null ||
    cp "$root/etc/ssl/certs/ca-certificates.crt" "$root/etc/ssl/host-certificates.crt"
  mount_in_root /proc --bind /proc
  mount_in_root /sys --bind /sys
  mount_in_root /dev --bind /dev
  mount_in_root /dev/pts --bind /dev/pts
  mount_in_root /dev/shm -t tmpfs -o mode=1777,nosuid,nodev tmpfs
}

clone_repository() {
  echo "== cloning $repo at $(git -C "$repo" rev-parse --short HEAD)"
  git clone -q --no-local "$repo" "$root/src" &&
    git -C "$root/src" checkout -q --detach "$(git -C "$repo" rev-parse HEAD)" || die "cannot clone $repo"
}

# Starts a private Xvfb in the root and sets display to it; it ends with the script.
display=""
start_display() {
  local file=$root/tmp/display.$RANDOM
  setsid chroot "$root" Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
  children+=($!)
  for _ in $(seq 50); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] && display=":$(head -n1 "$file")"
}

# Runs a shell command in the root, in a process group of its own, with its
# output going to a log file and to the terminal; returns its status.
run_logged() {
  local command=$1 log=$2 pid status
  : >"$log"
  setsid chroot "$root" "${root_env[@]}" sh -c "$command" >"$log" 2>&1 &
  pid=$!
  children+=("$pid")
  # In the background, since a signal's trap runs once the foreground command
  # ends, and wait gives way to it at once.
  tail -n +1 -f --pid="$pid" "$log" &
  wait "$pid"
  status=$?
  wait $!
  return "$status"
}

# Runs a shell command in the root under a display of its own until a window
# captioned $caption shows (within timeout seconds); the command is then ended.
# Its output goes to the log file, whose end is shown when no window showed.
# Sets window_seconds to the time from the command's start to the window.
window_seconds=""
window_appears() {
  local command=$1 timeout=$2 log=$3 pid shown=1 start
  window_seconds=""
  start_display || { echo "no Xvfb in the root"; return 1; }
  start=$(date +%s.%N)
  setsid chroot "$root" "${root_env[@]}" DISPLAY="$display" sh -c "$command" >"$log" 2>&1 &
  pid=$!
  children+=("$pid")
  for _ in $(seq $((timeout * 5))); do
    if in_root env DISPLAY="$display" xdotool search --name "^$caption\$" >/dev/null 2>&1; then
      shown=0
      window_seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ "$shown" -eq 0 ] || tail -n 20 "$log"
  return $shown
}

summary="no summary line"
browser_summary="no counts"

check_test_sh() {
  local log=$work/test.log status
  echo "== ./test.sh in the root"
  run_logged 'cd /src && timeout 5400 ./test.sh' "$log"
  status=$?
  summary=$(grep -E '^summary: ' "$log" | tail -n1)
  summary=${summary:-no summary line}
  # The browser stage's own counts, to show that Debian's node, npm and chromium served it.
  browser_summary=$(grep -E '^(ℹ|#) (pass|fail) [0-9]+$' "$log" | tail -n2 | sed -E 's/^(ℹ|#) //' | paste -sd, -)
  browser_summary=${browser_summary:-no counts}
  return "$status"
}

# First on the fresh clone, as a new user would start: its packages, its build
# and its window, timed; ./test.sh then adds the rest to the same build/.
run_sh_seconds=""
check_run_sh() {
  echo "== ./run.sh in the root"
  window_appears 'cd /src && ./run.sh' 600 "$work/run.log" || return 1
  run_sh_seconds=$window_seconds
  echo "./run.sh showed its window after $run_sh_seconds s"
}

# Builds the package in the root, installs it with apt-get into a second fresh
# root that holds none of the build's packages, and starts the installed
# raycaster there: apt-get alone must bring every library and the font.
check_package() {
  echo "== cpack -G DEB in the root"
  run_logged 'cd /src && scripts/install-deps.sh && cmake -S . -B build && cmake --build build -j "$(nproc)" &&
    cd build && rm -f raycaster_*.deb && cpack -G DEB' "$work/cpack.log" || return 1
  local deb depends package
  deb=$(cd "$root/src/build" && ls raycaster_*.deb) || return 1
  in_root dpkg-deb --info "/src/build/$deb"
  in_root dpkg-deb --contents "/src/build/$deb"
  depends=$(in_root dpkg-deb --field "/src/build/$deb" Depends)
  for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpng16-16 fonts-dejavu-core \
    libdecor-0-plugin-1-cairo; do
    # Debian 13 renamed some libraries for the 64-bit time_t (libpng16-16t64).
    grep -qE "(^|[ ,])$package(t64)?( |,|$)" <<<"$depends" || { echo "the package does not depend on $package"; return 1; }
  done
  local build_root=$root status=0
  root=$work/package-root
  make_root xvfb,xdotool
  cp "$build_root/src/build/$deb" "$root/tmp/"
  echo "== apt-get install ./$deb in a second fresh root"
  run_logged "cd /tmp && apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends ./$deb" "$work/apt.log" || status=1
  if [ $status -eq 0 ]; then
    # Debian puts games in /usr/games, which a desktop session's PATH holds and root's does not.
    in_root /usr/games/raycaster --version || status=1
    window_appears /usr/games/raycaster 30 "$work/installed.log" ||
      { echo "the installed raycaster showed no window"; status=1; }
  fi
  root=$build_root
  return $status
}

releases=(12 13)
while [ $# -gt 0 ]; do
  case $1 in
    --release)
      case ${2:-} in 12 | 13) ;; *) die "--release takes 12 or 13" ;; esac
      releases=("$2")
      shift
      ;;
    --with-zenity) root_packages+=(zenity) variant+=", with zenity" ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; die "unknown argument: $1" ;;
  esac
  shift
done
[ "$(id -u)" -eq 0 ] || die "needs root (it makes a root with mmdebstrap and mounts into it)"
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Runs every check on fresh roots of $release, adds their outcomes to
# `report` and removes the roots; returns non-zero when a check failed.
report=()
check_release() {
  local check failed=0
  local -A outcome
  codename=${codenames[$release]}
  summary="no summary line" browser_summary="no counts" run_sh_seconds=""
  work=$(mktemp -d "/var/tmp/fresh-check-$codename.XXXXXX") || die "cannot make a work folder"
  root=$work/root
  # The X server and xdotool stand in for the user's desktop.
  make_root xvfb,xdotool
  clone_repository
  checks=(check_run_sh check_test_sh check_package)
  for check in "${checks[@]}"; do
    if "$check"; then outcome[$check]=passed; else outcome[$check]=failed; failed=1; fi
  done
  local name="fresh-check: Debian $release ($codename$variant)"
  report+=("$name: $summary" "$name: browser tests: $browser_summary")
  if [ "${outcome[check_run_sh]}" = passed ]; then
    report+=("$name: ./run.sh window \"$caption\": appeared after $run_sh_seconds s from the fresh clone (packages included)")
  else
    report+=("$name: ./run.sh window \"$caption\": did not appear")
  fi
  for check in "${checks[@]}"; do report+=("$name: $check ${outcome[$check]}"); done
  cleanup
  work="" mounted=() children=()
  return $failed
}

failed=0
for release in "${releases[@]}"; do check_release || failed=1; done
echo
printf '%s\n' "${report[@]}"
exit $failed
