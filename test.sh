#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: unit tests,
# the tools' tests and the real window under a private Xvfb display.
set -uo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh || exit 1
jobs=$(nproc)

cmake -S . -B build || exit 1
cmake --build build -j "$jobs" || exit 1

# A display of our own, so that window tests neither need nor disturb a desktop.
xvfb_log=$(mktemp)
exec 3> >(cat >"$xvfb_log")
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$xvfb_log" ] && break; sleep 0.1; done
[ -s "$xvfb_log" ] || { echo "test.sh: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$xvfb_log")"
export SDL_VIDEODRIVER=x11

passed=0
failed=0
# Runs one ctest stage and adds its counts to the totals.
stage() {
  local name=$1
  shift
  echo "== $name"
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1)
  if [ -z "$line" ]; then
    echo "test.sh: stage '$name' reported no tests"
    failed=$((failed + 1))
    return
  fi
  local total bad
  bad=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

stage "tests" ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

echo
echo "summary: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
