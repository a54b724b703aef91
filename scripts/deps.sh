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

gridfire_install_deps() {
  local missing=()
  for p in "${GRIDFIRE_PACKAGES[@]}"; do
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
