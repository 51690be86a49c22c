#!/usr/bin/env bash
# Builds the bare SDL2 comparison page into OUT (index.html, bare.js, bare.wasm) with the
# Emscripten and the SDL2 under PREFIX that the game's page is built with:
#   bench/web-bare/build.sh PREFIX OUT
set -euo pipefail
prefix="$1"
out="$2"
export NODE_PATH=/usr/share/nodejs
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
emcc -O3 "$here/bare.c" -o "$out/bare.js" -I"$prefix/include/SDL2" -L"$prefix/lib" -lSDL2 \
  -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
cp "$here/index.html" "$out/"
echo "web: built the bare SDL2 page in $out: $(stat -c %s "$out/bare.wasm") + $(stat -c %s "$out/bare.js") bytes" >&2
