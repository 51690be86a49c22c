'use strict';
// tests/e2e/playthrough.script played through window.moonbay.command, with
// the same checks as the headless end-to-end test.
const fs = require('node:fs');
const path = require('node:path');

const SOURCE = path.resolve(__dirname, '../../..');

// "## start", "## step N: ...", "## finish", "## resume" in file order.
function ReadBlocks(file = path.join(SOURCE, 'tests/e2e/playthrough.script')) {
  const blocks = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.startsWith('## ')) blocks.push({ title: line.slice(3), lines: [] });
    else if (blocks.length) blocks[blocks.length - 1].lines.push(line);
  }
  return blocks;
}

function Named(blocks, title) {
  const block = blocks.find((b) => b.title === title);
  if (!block) throw new Error(`the playthrough has no block "${title}"`);
  return block;
}

function Pointer(object, pointer) {
  let node = object;
  for (const part of pointer.split('/').slice(1)) {
    const key = part.replace(/~1/g, '/').replace(/~0/g, '~');
    if (node === null || typeof node !== 'object' || !(key in node)) return undefined;
    node = node[key];
  }
  return node;
}

// Plays a block. `run(line)` executes one command and returns its answer;
// `afterCheck(expectation)` is called after each "#>" line that held.
// Throws at the first command or expectation that fails, naming it.
// "sprite" expectations read the engine's objects directly, which the
// protocol does not show; they are counted in `skipped`.
async function RunBlock(block, run, { afterCheck, skipLine, skipped } = {}) {
  for (const line of block.lines) {
    if (!line) continue;
    if (line.startsWith('#> ')) {
      const expectation = line.slice(3);
      if (expectation.startsWith('sprite ')) {
        if (skipped) skipped.push(expectation);
        continue;
      }
      await Check(expectation, run, block.title);
      if (afterCheck) await afterCheck(expectation);
      continue;
    }
    if (line.startsWith('#')) continue;
    if (skipLine && skipLine(line)) continue;
    const answer = await run(line);
    if (!answer || answer.ok !== true) throw new Error(`${block.title}: ${line}: ${JSON.stringify(answer)}`);
    if (line.startsWith('tap ') && answer.hit !== line.slice(4))
      throw new Error(`${block.title}: ${line} clicked ${JSON.stringify(answer.hit)}`);
  }
}

async function Check(expectation, run, where) {
  const space = expectation.indexOf(' ');
  const equals = expectation.indexOf(' == ');
  const kind = expectation.slice(0, space);
  const subject = expectation.slice(space + 1, equals);
  const want = JSON.parse(expectation.slice(equals + 4));
  const state = await run('state');
  let got;
  if (kind === 'state') got = Pointer(state, subject);
  else if (kind === 'text') got = (state.texts || []).find((t) => t.path === subject)?.text;
  else throw new Error(`${where}: unknown expectation ${expectation}`);
  if (JSON.stringify(got) !== JSON.stringify(want))
    throw new Error(`${where}: ${expectation}, but it is ${JSON.stringify(got)}`);
}

module.exports = { SOURCE, ReadBlocks, Named, RunBlock, Pointer };
