// Reads a JSON list of Japanese texts on standard input and writes, for each,
// the phrases budoux finds in it (their concatenation is the text).
'use strict';
const { loadDefaultJapaneseParser } = require('budoux');

const parser = loadDefaultJapaneseParser();
let input = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => { input += chunk; });
process.stdin.on('end', () => {
  const texts = JSON.parse(input);
  process.stdout.write(JSON.stringify(texts.map((text) => parser.parse(text))));
});
