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

# Line tables only (-g1): the sanitizers' reports keep their file:line backtraces, and the tree
# builds and links faster than with full debug information.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDFIRE_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DGRIDFIRE_BENCH=OFF -DGRIDFIRE_GAME=OFF >/dev/null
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
skipped=0
echo "== fuzz targets (clang)"
# Built and run briefly on their seed corpus so a target that no longer builds or crashes on a seed
# fails the run; real fuzzing runs them for longer (tools/gridfire_save/CMakeLists.txt).
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  # Each target with its seed corpus.
  fuzz_runs="gridfire-save-fuzz:fuzz_corpus gridfire-profile-fuzz:fuzz_corpus gridfire-encode-fuzz:fuzz_corpus_json gridfire-replay-fuzz:replay_corpus"
  fuzz_targets=$(for run in $fuzz_runs; do printf '%s ' "${run%%:*}"; done)
  if CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGRIDFIRE_FUZZ=ON \
       -DGRIDFIRE_SANITIZE=ON -DGRIDFIRE_GAME=OFF -DGRIDFIRE_TESTS=OFF -DGRIDFIRE_BENCH=OFF >/dev/null &&
     cmake --build build/fuzz -j "$jobs" --target gridfire-save $fuzz_targets; then
    for run in $fuzz_runs; do
      target=${run%%:*}
      # New inputs go to a scratch folder (the first one named), never into the seed corpus.
      scratch=$(mktemp -d)
      if build/fuzz/bin/$target -max_total_time="${GRIDFIRE_FUZZ_SECONDS:-5}" -artifact_prefix=build/fuzz/ \
           "$scratch" "tools/gridfire_save/${run#*:}" 2>"$scratch.log"; then
        echo "$target: passed"
        passed=$((passed + 1))
      else
        tail -n 40 "$scratch.log"
        echo "$target: FAILED (inputs that broke it are in build/fuzz/)"
        failed=$((failed + 1))
      fi
      rm -rf "$scratch" "$scratch.log"
    done
  else
    echo "fuzz targets: FAILED to build with clang"
    failed=$((failed + 1))
  fi
else
  echo "fuzz targets: SKIPPED (no clang)"
  skipped=$((skipped + 1))
fi
echo "== browser test"
browser_log=$(mktemp)
if ./scripts/browser-test.sh 2>&1 | tee "$browser_log"; then
  if grep -q SKIPPED "$browser_log"; then skipped=$((skipped + 1)); else passed=$((passed + 1)); fi
else
  failed=$((failed + 1))
fi
rm -f "$browser_log"
[ "$failed" -eq 0 ] || status=1
summary="$passed passed, $failed failed"
[ "$skipped" -eq 0 ] || summary="$summary, $skipped skipped"
echo "$summary"
exit $status
