#!/usr/bin/env bash
# Installs what is missing, builds Release and runs the game. Extra arguments go to the program.
# `--web [PORT]` builds the browser version instead (build-web/) and serves it on the local
# network (PORT, default 8080) over plain http until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --web ]; then
  port=${2:-8080}
  ./scripts/web.sh
  address=$(hostname -I 2>/dev/null | awk '{print $1}')
  echo "Gridfire is served at http://localhost:$port/ (from a phone on the same network: http://${address:-THIS-MACHINE}:$port/)"
  echo "Plain http is for trying it out: installing it and playing offline need the folder on an https host (README)."
  exec python3 -m http.server "$port" --bind 0.0.0.0 --directory build-web/site
fi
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
