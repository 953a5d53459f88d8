#!/usr/bin/env bash
# The libraries of the web version, built from Debian's own source packages with Debian's
# emscripten into a prefix under build/web-deps/, named after this script's content: a changed
# script builds a new prefix, an unchanged one is reused at once.
#
#   scripts/web-deps.sh            builds the prefix if needed and prints its path
#   source scripts/web-deps.sh     gives web_deps_prefix and web_deps_build
#
# Its Debian packages (emscripten, dpkg-dev) are DEPS_WEB_PACKAGES in scripts/deps.sh.
#
# Only static libraries are built, with every optional codec off but PNG (stb_image), MP3
# (dr_mp3) and TrueType: emscripten's own ports download from the internet, so none is used.
set -euo pipefail

WEB_DEPS_ROOT=${WEB_DEPS_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/web-deps}
WEB_DEPS_SCRIPT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"

# One source package a call, each pinned: an unpinned call can pick a newer security version
# whose files the source mirror does not hold.
WEB_DEPS_SOURCES=(
  zlib=1:1.2.13.dfsg-1
  libzstd=1.5.4+dfsg2-5
  pugixml=1.13-0.2
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-ttf=2.20.1+dfsg-2
)

web_deps_key() {
  sha256sum "$WEB_DEPS_SCRIPT" | cut -c1-16
}

web_deps_prefix() {
  echo "$WEB_DEPS_ROOT/$(web_deps_key)/prefix"
}

# apt-get source reads deb-src entries, which a plain Debian install does not list.
web_deps_source_list() {
  local probe=${WEB_DEPS_SOURCES[4]}
  if apt-cache showsrc "${probe%%=*}" 2>/dev/null | grep -qx "Version: ${probe#*=}"; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt-get source needs a deb-src entry for Debian's archive (bookworm main). As root:" >&2
    echo "  add one to /etc/apt/sources.list.d/ and run apt-get update" >&2
    return 1
  fi
  echo "Adding Debian's source archive (deb-src) for the web libraries"
  cat >/etc/apt/sources.list.d/midnight-ward-deb-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  apt-get update -q >/dev/null
}

web_deps_fetch() {
  local src=$1
  mkdir -p "$src"
  for pinned in "${WEB_DEPS_SOURCES[@]}"; do
    local name=${pinned%%=*}
    [ -e "$src/$name.unpacked" ] && continue
    (cd "$src" && apt-get source -q "$pinned" >"$name.fetch.log" 2>&1) || {
      echo "apt-get source $pinned failed:" >&2
      tail -n 20 "$src/$name.fetch.log" >&2
      return 1
    }
    touch "$src/$name.unpacked"
  done
}

# The one folder apt-get source unpacked for a package.
web_deps_tree() {
  local src=$1 name=$2
  find "$src" -mindepth 1 -maxdepth 1 -type d -name "$name-[0-9]*" | head -n 1
}

# emcmake cmake, build and install into the prefix. Searches find the prefix only: the
# toolchain roots every search in emscripten's sysroot, which carries SDL ports' files.
web_deps_cmake() {
  local prefix=$1 work=$2 tree=$3
  shift 3
  emcmake cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work" -j "${JOBS:-$(nproc)}"
  cmake --install "$work"
}

web_build_zlib() {
  # Its CMake build wants a Windows resource file that Debian's tarball leaves out.
  local prefix=$1 work=$2 tree=$3
  rm -rf "$work" && cp -a "$tree" "$work"
  (cd "$work" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "${JOBS:-$(nproc)}" libz.a && emmake make install)
}

web_build_zstd() {
  web_deps_cmake "$1" "$2" "$3/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF \
    -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON -DZSTD_MULTITHREAD_SUPPORT=OFF \
    -DZSTD_LEGACY_SUPPORT=OFF
}

web_build_pugixml() {
  web_deps_cmake "$1" "$2" "$3" -DPUGIXML_BUILD_TESTS=OFF
}

web_build_freetype() {
  # Its own inner zlib would clash with the real one linked beside it.
  web_deps_cmake "$1" "$2" "$3" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

web_build_sdl2() {
  web_deps_cmake "$1" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

web_build_sdl2_image() {
  local formats=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    formats+=("-DSDL2IMAGE_$f=OFF")
  done
  web_deps_cmake "$1" "$2" "$3" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_PNG_SAVE=OFF "${formats[@]}"
}

web_build_sdl2_mixer() {
  web_deps_cmake "$1" "$2" "$3" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
}

web_build_sdl2_ttf() {
  web_deps_cmake "$1" "$2" "$3" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
}

# Starts one library's build in the background, its output in WORK/NAME.log.
web_deps_start() {
  local name=$1 fn=$2 tree=$3
  ("$fn" "$WEB_DEPS_PREFIX" "$WEB_DEPS_WORK/$name" "$tree" >"$WEB_DEPS_WORK/$name.log" 2>&1) &
  WEB_DEPS_PIDS[$name]=$!
}

# Waits for the named builds; false (with the end of its log) if one failed.
web_deps_wait() {
  local failed=0
  for name in "$@"; do
    [ -n "${WEB_DEPS_PIDS[$name]:-}" ] || continue
    if ! wait "${WEB_DEPS_PIDS[$name]}"; then
      echo "building $name for the web failed; the end of $WEB_DEPS_WORK/$name.log:" >&2
      tail -n 30 "$WEB_DEPS_WORK/$name.log" >&2
      failed=1
    fi
    unset "WEB_DEPS_PIDS[$name]"
  done
  return "$failed"
}

# Builds the prefix unless it is complete already. Each library starts as soon as the ones it
# needs are in; SDL's configure checks, one at a time, take most of the time.
web_deps_build() {
  local key
  key=$(web_deps_key)
  WEB_DEPS_PREFIX="$WEB_DEPS_ROOT/$key/prefix"
  [ -e "$WEB_DEPS_PREFIX/.complete" ] && return 0
  command -v emcc >/dev/null || {
    echo "emcc not found: install Debian's emscripten (apt-get install emscripten)" >&2
    return 1
  }
  web_deps_source_list
  # emcc runs acorn from Debian's node modules.
  export NODE_PATH=/usr/share/nodejs
  export EMCC_SKIP_SANITY_CHECK=1
  local src="$WEB_DEPS_ROOT/$key/sources"
  WEB_DEPS_WORK="$WEB_DEPS_ROOT/$key/work"
  rm -rf "$WEB_DEPS_PREFIX" "$WEB_DEPS_WORK"
  mkdir -p "$WEB_DEPS_WORK"
  web_deps_fetch "$src"
  local started=$SECONDS
  echo "Building the web libraries into $WEB_DEPS_PREFIX"
  declare -gA WEB_DEPS_PIDS=()
  web_deps_start sdl2 web_build_sdl2 "$(web_deps_tree "$src" libsdl2)"
  web_deps_start zlib web_build_zlib "$(web_deps_tree "$src" zlib)"
  web_deps_start zstd web_build_zstd "$(web_deps_tree "$src" libzstd)"
  web_deps_start pugixml web_build_pugixml "$(web_deps_tree "$src" pugixml)"
  local ok=1
  web_deps_wait zlib || ok=0
  [ "$ok" = 1 ] && web_deps_start freetype web_build_freetype "$(web_deps_tree "$src" freetype)"
  web_deps_wait sdl2 || ok=0
  if [ "$ok" = 1 ]; then
    web_deps_start sdl2_image web_build_sdl2_image "$(web_deps_tree "$src" libsdl2-image)"
    web_deps_start sdl2_mixer web_build_sdl2_mixer "$(web_deps_tree "$src" libsdl2-mixer)"
  fi
  web_deps_wait freetype || ok=0
  [ "$ok" = 1 ] && web_deps_start sdl2_ttf web_build_sdl2_ttf "$(web_deps_tree "$src" libsdl2-ttf)"
  web_deps_wait zstd pugixml sdl2_image sdl2_mixer sdl2_ttf || ok=0
  [ "$ok" = 1 ] || return 1
  touch "$WEB_DEPS_PREFIX/.complete"
  # Older prefixes belong to older versions of this script.
  find "$WEB_DEPS_ROOT" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
  echo "Web libraries built in $((SECONDS - started)) s"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  web_deps_build
  web_deps_prefix
fi
