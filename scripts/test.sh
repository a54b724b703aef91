#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests once optimised and once
# under AddressSanitizer + UndefinedBehaviorSanitizer; display tests run under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
gridfire_install_deps

jobs=${GRIDFIRE_JOBS:-$(nproc)}
export ALSOFT_DRIVERS=null

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDFIRE_SANITIZE=ON \
  -DGRIDFIRE_BENCH=OFF -DGRIDFIRE_GAME=OFF >/dev/null
cmake --build build/asan -j "$jobs"

status=0
echo "== unit tests (optimised)"
ctest --test-dir build -L unit -LE display -j "$jobs" --output-on-failure || status=1
echo "== unit tests (address + undefined sanitizers)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L unit -LE display -j "$jobs" --output-on-failure || status=1
if ctest --test-dir build -L display -N 2>/dev/null | grep -q 'Total Tests: [1-9]'; then
  echo "== display tests"
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build -L display --output-on-failure || status=1
fi
echo "== browser test"
./scripts/browser-test.sh || status=1
exit $status
