'use strict';
// The desktop program's headless mode, for the same state drawn natively.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { SOURCE } = require('./playthrough');

function NativeBinary() {
  const binary = process.env.MOONBAY_NATIVE || path.join(SOURCE, 'build/moonbay');
  if (!fs.existsSync(binary)) throw new Error(`no native build at ${binary} (./scripts/build makes it)`);
  return binary;
}

// Runs the commands from an empty save; returns the answers, one per line.
// A command that fails throws with its answer.
function RunNative(lines) {
  const saves = fs.mkdtempSync(path.join(os.tmpdir(), 'moonbay-native-'));
  try {
    const run = spawnSync(NativeBinary(), ['--headless', '--content', path.join(SOURCE, 'content'), '--save-dir', saves], {
      input: lines.join('\n') + '\n',
      env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
      maxBuffer: 64 << 20,
    });
    if (run.status !== 0) throw new Error(`native run exited ${run.status}: ${run.stderr}`);
    const answers = run.stdout.toString().trim().split('\n').map((l) => JSON.parse(l));
    answers.forEach((a, i) => {
      if (!a.ok) throw new Error(`native: ${lines[i]}: ${JSON.stringify(a)}`);
    });
    return answers;
  } finally {
    fs.rmSync(saves, { recursive: true, force: true });
  }
}

// Every text the content shows, with its label's font, size and width
// (`moonbay --texts`).
function ListTexts() {
  const run = spawnSync(NativeBinary(), ['--texts', '--content', path.join(SOURCE, 'content')], { maxBuffer: 64 << 20 });
  if (run.status !== 0) throw new Error(`moonbay --texts exited ${run.status}: ${run.stderr}`);
  return JSON.parse(run.stdout.toString());
}

module.exports = { NativeBinary, RunNative, ListTexts };
