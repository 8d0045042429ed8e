#!/usr/bin/env bash
# scripts/debian-sources.sh on small sources files of a Debian 12 machine:
# the Debian archive and security archive they name go to the release asked
# for, other vendors' sources and deb-src entries stay out, deb.debian.org
# serves what they do not name.
# Usage: check-debian-sources.sh SOURCE_DIR
set -uo pipefail
script=$1/scripts/debian-sources.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Each case: its name, its files (NAME.list or NAME.sources, then their lines
# up to a line "--"), then the three lines expected for trixie up to "==".
check_case() {
  local name=$1 files=() file="" line expected=""
  mkdir "$work/$name"
  while IFS= read -r line && [ "$line" != "==" ]; do
    case $line in
      "file "*) file=$work/$name/${line#file }; files+=("$file"); : >"$file" ;;
      "--") file="" ;;
      *) if [ -n "$file" ]; then printf '%s\n' "$line" >>"$file"; else expected+="$line"$'\n'; fi ;;
    esac
  done
  local got
  got=$("$script" trixie bookworm "${files[@]}" 2>&1)$'\n'
  [ "$got" = "$expected" ] || fail "$name: got
$got  expected
$expected"
}

check_case deb822 <<'EOF_CASE'
file debian.sources
Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://security.example.org/debian-security
Suites: bookworm-security
Components: main
file nodesource.sources
Types: deb
URIs: https://deb.nodesource.com/node_20.x
Suites: nodistro
--
deb http://deb.debian.org/debian trixie main
deb http://deb.debian.org/debian trixie-updates main
deb http://security.example.org/debian-security trixie-security main
==
EOF_CASE
check_case one-line-mirror <<'EOF_CASE'
file sources.list
deb https://packages.example.com/apt cloud-sdk-bookworm main
# deb http://old.example.org/debian bookworm main
deb-src http://src.example.org/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example.org/debian bookworm main contrib
deb http://mirror.example.org/debian-security bookworm-security main
--
deb http://mirror.example.org/debian trixie main
deb http://mirror.example.org/debian trixie-updates main
deb http://mirror.example.org/debian-security trixie-security main
==
EOF_CASE
check_case only-other-vendors <<'EOF_CASE'
file vendor.list
deb https://packages.example.com/apt cloud-sdk-bookworm main
file src.sources
Types: deb-src
URIs: http://src.example.org/debian
Suites: bookworm bookworm-security
--
deb http://deb.debian.org/debian trixie main
deb http://deb.debian.org/debian trixie-updates main
deb http://deb.debian.org/debian-security trixie-security main
==
EOF_CASE
exit $failed
