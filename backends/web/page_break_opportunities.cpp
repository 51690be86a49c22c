#include <emscripten/emscripten.h>

#include <cstdlib>

#include "backends/sdl/break_opportunities.h"

namespace sdl {
namespace {

// clang-format off
// The page's line-breaking script (line-breaks.js: the npm package linebreak)
// writes, for each byte of the text, 0 (no break after it), 1 (a break is
// allowed) or 2 (a break must follow); the array is the caller's to free.
EM_JS(unsigned char*, moonbay_line_breaks, (const char* text, int length), {
  var out = _malloc(Math.max(1, length));
  HEAPU8.fill(0, out, out + length);
  var breaks = window.moonbayLineBreaks(UTF8ToString(text, length));
  for (var i = 0; i < breaks.length; ++i) {
    var at = breaks[i].offset - 1;
    if (at >= 0 && at < length) HEAPU8[out + at] = breaks[i].required ? 2 : 1;
  }
  return out;
});
// clang-format on

}  // namespace

std::vector<BreakAfter> BreakOpportunities(std::string_view text) {
  std::vector<BreakAfter> out(text.size(), BreakAfter::None);
  if (text.empty()) return out;
  unsigned char* marks = moonbay_line_breaks(text.data(), static_cast<int>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<BreakAfter>(marks[i]);
  std::free(marks);
  return out;
}

}  // namespace sdl
