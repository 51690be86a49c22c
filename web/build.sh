#!/usr/bin/env bash
# Builds the browser game from the libraries under PREFIX (scripts/web builds or finds them) into
# build-web/ (MOONBAY_WEB_BUILD names another folder): the module (moonbay.js, moonbay.wasm), the
# picture decoder its workers run (moonbay-decoder.js, moonbay-decoder.wasm), the packed content
# (moonbay.data with its loader moonbay-data.js), the page (index.html, page.js, tabs.js,
# offline.js, line-breaks.js: the npm line breaking rules) and its icons, all gathered under their own names
# in files/; then web/site.py makes the deployable site of them in site/ (hashed names, manifest,
# service worker, precompressed copies). The rest of build-web/ is the build's own.
set -euo pipefail
prefix="$1"
cd "$(dirname "$0")/.."
root=$PWD
out=${MOONBAY_WEB_BUILD:-$root/build-web}
jobs=${MOONBAY_WEB_JOBS:-6}
export NODE_PATH=/usr/share/nodejs
started=$SECONDS
mkdir -p "$out"

# nlohmann-json is header-only: Debian's headers and CMake package, copied beside the
# browser libraries (the system include folder itself must not reach the browser compiler).
deps=$out/host-deps
if [ ! -f "$deps/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ] ||
  [ /usr/include/nlohmann/json.hpp -nt "$deps/include/nlohmann/json.hpp" ]; then
  rm -rf "$deps"
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/nlohmann "$deps/include/"
  cp -r /usr/share/cmake/nlohmann_json "$deps/share/cmake/"
fi

# MOONBAY_WEB_PROFILING=1 keeps the functions' names in the modules (for profiling them; bigger).
profiling=OFF
[ "${MOONBAY_WEB_PROFILING:-0}" = 1 ] && profiling=ON
# Compiled for size (the module's code is what a phone downloads and compiles first); the code
# every frame runs is compiled for speed (backends/web/CMakeLists.txt), and the link optimises
# for speed. A configuration of other libraries (another recipe), flags or profiling starts afresh.
flags="-Os -DNDEBUG"
config="$prefix $profiling $flags"
if [ ! -f "$out/cmake/moonbay-config" ] || [ "$(cat "$out/cmake/moonbay-config")" != "$config" ]; then
  rm -rf "$out/cmake"
  emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOONBAY_WEB_PROFILING=$profiling \
    "-DCMAKE_CXX_FLAGS_RELEASE=$flags" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O3 \
    -DMOONBAY_BUILD_TESTS=OFF -DMOONBAY_BUILD_SDL=OFF \
    "-DCMAKE_PREFIX_PATH=$prefix;$deps" "-DCMAKE_FIND_ROOT_PATH=$prefix;$deps" \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a" \
    -DMOONBAY_COMPILE_JOBS="$jobs" >"$out/configure.log" 2>&1 || { tail -40 "$out/configure.log" >&2; exit 1; }
  echo "$config" >"$out/cmake/moonbay-config"
fi
cmake --build "$out/cmake" -j "$jobs" --target moonbay moonbay_decoder
files=$out/files
rm -rf "$files"
mkdir -p "$files"
# A tree built before the site existed kept the page's files at its top, where they would pass for it.
rm -f "$out"/{index.html,page.js,line-breaks.js,moonbay.js,moonbay.wasm,moonbay-data.js,moonbay.data} \
  "$out"/moonbay-decoder.{js,wasm}
cp "$out/cmake/moonbay.js" "$out/cmake/moonbay.wasm" "$out/cmake/backends/web/moonbay-decoder.js" \
  "$out/cmake/backends/web/moonbay-decoder.wasm" "$files/"

# The content as the browser sees it: content/ with a font table naming the packed font.
stage=$out/stage/content
rm -rf "$out/stage"
mkdir -p "$out/stage"
cp -r "$root/content" "$stage"
# The stage's design data is what the scene generator reads; the game reads the scenes made from it.
rm -rf "$stage/stage"
# The art manifest is what the content check reads of the pictures; the game draws the pictures.
rm -f "$stage/art/manifest.json"
mkdir -p "$stage/fonts"
if [ -x "$root/scripts/web-font" ]; then
  "$root/scripts/web-font" "$stage/fonts/japanese.ttf"
else
  cp /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$stage/fonts/japanese.ttf"
fi
cat >"$stage/fonts.json" <<'JSON'
{
  "fonts": {
    "default": ["fonts/japanese.ttf"],
    "japanese": ["fonts/japanese.ttf"]
  }
}
JSON
(cd "$out/stage" && /usr/bin/python3 /usr/share/emscripten/tools/file_packager.py "$files/moonbay.data" \
  --preload content@/content --js-output="$files/moonbay-data.js" >/dev/null 2>&1)

"$root/web/node_modules/.bin/esbuild" "$root/web/line_breaks.js" --bundle --format=iife --minify --log-level=warning \
  --outfile="$files/line-breaks.js"
# The start scene's picture (the loading screen's), which the page shows from its first paint
# until the game's first frame that has its pictures: loading.svg.
/usr/bin/python3 - "$stage" "$files/loading.svg" <<'PY'
import json, shutil, sys
def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)
content, out = sys.argv[1], sys.argv[2]
scene = read(f"{content}/{read(f'{content}/scenes.json')['scenes'][0]}")
sprites = [c["sprite"] for o in scene["objects"] for c in o.get("components", []) if c.get("type") == "Image" and c.get("sprite")]
if not sprites:
    sys.exit("web: the start scene shows no picture for the page's loading screen")
shutil.copyfile(f"{content}/{sprites[0]}", out)
PY
cp "$root/web/index.html" "$root/web/page.js" "$root/web/tabs.js" "$root/web/offline.js" "$files/"

# The icons, drawn by the art scripts: the launchers' (192, 512, maskable 512), the iPhone's home
# screen's (180, square: it rounds the corners itself) and the favicon (16, 32, 48).
icons=$out/icons
rm -rf "$icons"
/usr/bin/python3 "$root/scripts/art/icons.py" "$icons"
rsvg-convert -w 192 -h 192 "$icons/icon.svg" -o "$files/icon-192.png"
rsvg-convert -w 512 -h 512 "$icons/icon.svg" -o "$files/icon-512.png"
rsvg-convert -w 512 -h 512 "$icons/icon-maskable.svg" -o "$files/icon-maskable-512.png"
rsvg-convert -w 180 -h 180 "$icons/icon-maskable.svg" -o "$files/apple-touch-icon.png"
for size in 16 32 48; do rsvg-convert -w $size -h $size "$icons/favicon.svg" -o "$icons/favicon-$size.png"; done
/usr/bin/python3 "$root/scripts/art/icons.py" --ico "$files/favicon.ico" "$icons"/favicon-{16,32,48}.png

/usr/bin/python3 "$root/web/site.py" "$files" "$out/site"
echo "web: built $out/site in $((SECONDS - started)) s:" >&2
(cd "$out/site" && for f in $(ls | grep -v '\.\(br\|gz\)$'); do
  printf '  %-34s %9d bytes, %9d gzip, %9d brotli\n' "$f" "$(stat -c %s "$f")" "$(stat -c %s "$f.gz")" "$(stat -c %s "$f.br")"
done) >&2
