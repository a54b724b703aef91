#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing. Sourced by play.sh and test.sh.
set -euo pipefail

GRIDFIRE_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libglfw3-dev libgles-dev libegl-dev libopenal-dev libbullet-dev
  libflatbuffers-dev flatbuffers-compiler libglm-dev libstb-dev libimgui-dev nlohmann-json3-dev
  libcurl4-openssl-dev
  fonts-ipafont-gothic fonttools
  xvfb xauth libgl1-mesa-dri sox
)

# The browser build and its test, installed only when they run (scripts/web.sh, test.sh's browser test).
GRIDFIRE_WEB_PACKAGES=(emscripten binaryen brotli dpkg-dev python3 chromium nodejs npm)

gridfire_install_deps() { gridfire_install_packages "${GRIDFIRE_PACKAGES[@]}"; }
gridfire_install_web_deps() { gridfire_install_packages "${GRIDFIRE_WEB_PACKAGES[@]}"; }

gridfire_install_packages() {
  local missing=()
  for p in "$@"; do
    # A node from another Debian-format repository brings its own npm: the command is what counts.
    if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}
