#!/usr/bin/env bash
# Builds the web version into build/web/site/: its libraries (scripts/web-deps.sh), the game
# with Debian's emscripten, the hand-written page, and the content of the native build packed
# into game.data.
#
#   scripts/web-build.sh          everything; the native content must be built
#   scripts/web-build.sh --code   the libraries and the game only (./test starts this early,
#                                 beside the native build)
#
# MW_WEB_CONTENT names the content folder (default build/${PRESET:-release}/content/out).
# One build at a time: a second call waits for the first and then finds everything built.
set -euo pipefail
cd "$(dirname "$0")/.."

code_only=0
[ "${1:-}" = "--code" ] && code_only=1

root=$(pwd)
build="$root/build/web"
site="$build/site"
content=${MW_WEB_CONTENT:-$root/build/${PRESET:-release}/content/out}
mkdir -p "$build"
exec 9>"$build/.lock"
flock 9

source scripts/web-deps.sh
web_deps_build
prefix=$(web_deps_prefix)

# emcc runs acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1
# Warnings stay warnings here: the native build (GCC) is the one that fails on them.
if ! grep -qs "MW_WEB_PREFIX:PATH=$prefix\$" "$build/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_WERROR=OFF \
    -DMW_WEB_PREFIX="$prefix" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log" >&2
    exit 1
  }
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target midnight-ward web_page

[ "$code_only" = 1 ] && exit 0

if [ ! -e "$content/images/main_gameimage_1.plist" ]; then
  echo "no game content in $content: build the native game first (cmake --build --preset release)" >&2
  exit 1
fi
# Packed afresh only when a content file is newer than the package. The package knows its own
# file name, so it is made under that name in a folder of its own and then moved in.
if [ ! -e "$site/game.data" ] || [ -n "$(find "$content" -newer "$site/game.data" -print -quit)" ]; then
  rm -rf "$build/pack" && mkdir -p "$build/pack"
  (cd "$build/pack" && python3 /usr/share/emscripten/tools/file_packager.py game.data \
    --preload "$content@/data" --js-output=game.data.js >/dev/null)
  mv "$build/pack/game.data.js" "$build/pack/game.data" "$site/"
fi
echo "Web version in $site"
