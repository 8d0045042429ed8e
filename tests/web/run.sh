#!/usr/bin/env bash
# Runs the browser tests against build-web/ and build/ (both built before):
# installs the pinned npm packages first when they are missing or the lockfile
# has changed since they were installed. Extra arguments go to node's test runner.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.installed-package-lock.json
if ! cmp -s package-lock.json "$stamp"; then
  npm ci --ignore-scripts --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
# node's reporter named "spec": every test by name, indented by suite, and the
# closing counts that test.sh reads.
exec node --test --test-reporter=spec "$@" all.test.mjs
