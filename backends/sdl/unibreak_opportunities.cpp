/*
 * Asks libunibreak for the line breaks of a UTF-8 text and returns one answer per byte, so the
 * result is indexed by byte offset, not by character.
 */
#include <linebreak.h>

#include <mutex>

#include "backends/sdl/break_opportunities.h"

namespace sdl {

std::vector<BreakAfter> BreakOpportunities(std::string_view text) {
  static std::once_flag initialised;
  std::call_once(initialised, init_linebreak);
  std::vector<char> breaks(text.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr, breaks.data());
  std::vector<BreakAfter> out(text.size(), BreakAfter::None);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes inside a multi-byte character match neither value and stay None.
    if (breaks[i] == LINEBREAK_MUSTBREAK) out[i] = BreakAfter::Mandatory;
    else if (breaks[i] == LINEBREAK_ALLOWBREAK) out[i] = BreakAfter::Allowed;
  }
  return out;
}

}  // namespace sdl
