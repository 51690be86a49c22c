// The Unicode line breaking rules (UAX #14, the npm package linebreak) for the
// game's text layout in the browser: scripts/web bundles this file into
// line-breaks.js, which defines window.moonbayLineBreaks.
import LineBreaker from 'linebreak';

// The break opportunities of `text`: for each, the UTF-8 byte offset where a
// new line may start (or must: `required`), in increasing order. The end of
// the text is one too, as the rules have it.
window.moonbayLineBreaks = function (text) {
  const breaker = new LineBreaker(text);
  const out = [];
  let utf16 = 0;
  let utf8 = 0;
  for (let found = breaker.nextBreak(); found; found = breaker.nextBreak()) {
    for (; utf16 < found.position; ++utf16) {
      const unit = text.charCodeAt(utf16);
      if (unit < 0x80) utf8 += 1;
      else if (unit < 0x800) utf8 += 2;
      else if (unit >= 0xd800 && unit <= 0xdbff) { utf8 += 4; ++utf16; }
      else utf8 += 3;
    }
    // The package reports the end of the text as an allowed break; the rules
    // (and libunibreak on the desktop) make it a mandatory one.
    out.push({ offset: utf8, required: found.required || found.position === text.length });
  }
  return out;
};
