#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the game. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
gridfire_install_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if cmake --build build --target help | grep -q '^gridfire:'; then
  cmake --build build --target gridfire
  exec build/bin/gridfire "$@"
fi
# Until the windowed game exists: one headless match, told in plain words.
cmake --build build --target gridfire-sim
exec build/bin/gridfire-sim show "$@"
