'use strict';
// The browser module's code by library: a build with function names
// (MOONBAY_WEB_PROFILING=1 ./scripts/web) has each function's final size in
// its name section, and the symbol tables of the libraries it linked (the
// browser libraries' folder, the build's own libraries, Emscripten's system
// libraries) say where each function came from.
//   node bench/web/module_sizes.js BUILD-FOLDER LIBRARY-PREFIX
// (LIBRARY-PREFIX: what ./scripts/web libs prints.) Prints a Markdown table.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const [dir, prefix] = process.argv.slice(2).map((p) => path.resolve(p));  // when run as a command
const SYSTEM = '/usr/share/emscripten/cache/sysroot/lib/wasm32-emscripten';

// The defined functions' bodies and their names, by function index, and the
// sizes of the code and data sections.
function Functions(bytes) {
  let at = 8;
  const Leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const Name = () => {
    const length = Leb();
    const text = bytes.toString('utf8', at, at + length);
    at += length;
    return text;
  };
  const Limits = () => {
    const flags = Leb();
    Leb();
    if (flags & 1) Leb();
  };
  let imported = 0;
  const bodies = [], names = new Map(), sections = { code: 0, data: 0 };
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = Leb();
    const end = at + size;
    if (id === 10) sections.code = size;
    if (id === 11) sections.data = size;
    if (id === 2) {  // imported functions come first in the index space
      for (let n = Leb(); n > 0; --n) {
        Name();
        Name();
        const kind = bytes[at++];
        if (kind === 0) {
          Leb();
          ++imported;
        } else if (kind === 1) {
          at++;
          Limits();
        } else if (kind === 2) {
          Limits();
        } else if (kind === 3) {
          at += 2;
        } else {
          at++;
          Leb();
        }
      }
    } else if (id === 10) {
      for (let n = Leb(); n > 0; --n) {
        const body = Leb();
        bodies.push(body);
        at += body;
      }
    } else if (id === 0 && Name() === 'name') {
      while (at < end) {
        const sub = bytes[at++];
        const subEnd = at + Leb();
        if (sub === 1) for (let n = Leb(); n > 0; --n) { const index = Leb(); names.set(index, Name()); }
        at = subEnd;
      }
    }
    at = end;
  }
  return { imported, bodies, names, sections };
}

// Each defined function of a library's archives, by its demangled name; the
// first library that defines a name keeps it.
function Origins() {
  const origins = new Map();
  const Add = (library, archives) => {
    for (const archive of archives.filter((a) => fs.existsSync(a))) {
      const out = execFileSync('llvm-nm', ['-C', '--defined-only', archive],
        { encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] });
      for (const line of out.split('\n')) {
        const m = /^[0-9a-f-]+ [TtWw] (.*)$/.exec(line);
        if (m && !origins.has(m[1])) origins.set(m[1], library);
      }
    }
  };
  for (const [library, file] of [['SQLite', 'libsqlite3.a'], ['SDL2_ttf', 'libSDL2_ttf.a'], ['SDL2_image', 'libSDL2_image.a'],
    ['SDL2_mixer', 'libSDL2_mixer.a'], ['SDL2', 'libSDL2.a'], ['FreeType', 'libfreetype.a']])
    Add(library, [path.join(prefix, 'lib', file)]);
  const own = (files) => files.map((f) => path.join(dir, 'cmake', f));
  Add('the game', own(['libmoonbay_game.a']));
  Add('the engine', own(['libmoonbay_engine.a']));
  Add('the SDL backend', own(['backends/web/libmoonbay_sdl.a']));
  Add('the page driver, automation and app', own(['backends/web/libmoonbay_web.a', 'libmoonbay_headless.a', 'libmoonbay_app_core.a']));
  Add('libc, libc++ and the runtime', fs.readdirSync(SYSTEM).filter((f) => f.endsWith('.a')).map((f) => path.join(SYSTEM, f)));
  return origins;
}

function Main() {
  const { imported, bodies, names } = Functions(fs.readFileSync(path.join(dir, 'moonbay.wasm')));
  if (!names.size) throw new Error(`${dir}/moonbay.wasm has no function names (MOONBAY_WEB_PROFILING=1 ./scripts/web)`);
  const origins = Origins();
  const sizes = new Map();
  let total = 0, json = 0;
  bodies.forEach((size, i) => {
    const name = names.get(imported + i) || '';
    const library = origins.get(name) || (name === 'main' ? 'the page driver, automation and app' : 'other (made by the linker)');
    sizes.set(library, (sizes.get(library) || 0) + size);
    if (name.includes('nlohmann')) json += size;
    total += size;
  });
  console.log('| Library | Code | Share |\n|---|---|---|');
  for (const [library, size] of [...sizes].sort((a, b) => b[1] - a[1]))
    console.log(`| ${library} | ${(size / 1e3).toFixed(0)} kB | ${(100 * size / total).toFixed(1)} % |`);
  console.log(`| all (functions naming nlohmann::json among them: ${(json / 1e3).toFixed(0)} kB) | ${(total / 1e3).toFixed(0)} kB | |`);
}

module.exports = { Functions };
if (require.main === module) Main();
