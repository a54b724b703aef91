#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
gridfire_install_deps

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDFIRE_TESTS=OFF >/dev/null
cmake --build build/release

if [ -x build/release/bin/gridfire ]; then
  exec build/release/bin/gridfire "$@"
fi
# Until the windowed game exists: one headless match, told in plain words.
exec build/release/bin/gridfire-sim show "$@"
