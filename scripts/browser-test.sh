#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh) and plays it in headless Chromium with touch
# emulation (web/test/browser-test.mjs); the desktop's gridfire-sim re-simulates the replay the page
# recorded. Screenshots land in build-web/screenshots/.
# Skipped, saying so, only where Chromium cannot be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
if ! command -v chromium >/dev/null; then
  if [ "$(id -u)" -ne 0 ] || ! (apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q chromium) >&2; then
    echo "SKIPPED: the browser test needs Debian's chromium, which could not be installed here"
    exit 0
  fi
fi
./scripts/web.sh
# The desktop's re-simulation of the page's replay (web.sh has configured build/).
cmake --build build -j "${GRIDFIRE_JOBS:-$(nproc)}" --target gridfire-sim
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
node web/test/browser-test.mjs build-web/site build-web/screenshots build/bin/gridfire-sim
