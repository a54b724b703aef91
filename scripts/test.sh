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
passed=0
failed=0
# Runs one ctest command, showing its output, and adds its counts to the summary.
run_tests() {
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log" || status=1
  local counts
  counts=$(sed -n 's/.* \([0-9][0-9]*\) tests\{0,1\} failed out of \([0-9][0-9]*\).*/\1 \2/p' "$log" | tail -n 1)
  if [ -n "$counts" ]; then
    set -- $counts
    failed=$((failed + $1))
    passed=$((passed + $2 - $1))
  fi
  rm -f "$log"
}

echo "== unit tests (optimised)"
run_tests ctest --test-dir build -L unit -LE display -j "$jobs" --output-on-failure
echo "== unit tests (address + undefined sanitizers)"
run_tests env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L unit -LE display -j "$jobs" --output-on-failure
if ctest --test-dir build -L display -N 2>/dev/null | grep -q 'Total Tests: [1-9]'; then
  echo "== display tests"
  run_tests xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir build -L display --output-on-failure
fi
echo "== browser test"
skipped=""
browser_log=$(mktemp)
if ./scripts/browser-test.sh 2>&1 | tee "$browser_log"; then
  if grep -q SKIPPED "$browser_log"; then skipped=", 1 skipped"; else passed=$((passed + 1)); fi
else
  failed=$((failed + 1))
fi
rm -f "$browser_log"
[ "$failed" -eq 0 ] || status=1
echo "$passed passed, $failed failed$skipped"
exit $status
