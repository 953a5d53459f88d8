#!/usr/bin/env bash
# Installs the Debian packages the build, the content tools and the tests need.
# Sourced by ./play and ./test; safe to run again (only missing packages are fetched).
# deps_install installs DEPS_PACKAGES and any packages named after it.
set -euo pipefail

DEPS_PACKAGES=(
  build-essential cmake pkg-config ninja-build git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpugixml-dev zlib1g-dev libzstd-dev libdeflate-dev libpng-dev
  libcairo2-dev libmp3lame-dev libmpg123-dev libfreetype-dev fonts-dejavu-core
  libboost-graph-dev valgrind
  xvfb xauth clang-format
  tiled
  openjdk-17-jdk-headless
)

# The web version (./play --web, scripts/web-build.sh): Debian's emscripten, and dpkg-dev for
# apt-get source (its libraries are built from Debian's source packages).
DEPS_WEB_PACKAGES=(emscripten dpkg-dev)
# Its browser test (./test): the browser puppeteer-core drives.
DEPS_BROWSER_TEST_PACKAGES=(chromium)

deps_missing() {
  local missing=()
  for p in "${DEPS_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

deps_install() {
  local missing
  missing=$(deps_missing "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null || apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}
