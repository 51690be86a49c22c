#pragma once
#include <string_view>
#include <vector>

namespace sdl {

enum class BreakAfter : char { None, Allowed, Mandatory };

// Where the Unicode line-breaking rules (UAX #14) let a line of UTF-8 text
// break: one answer per byte, carried by the last byte of each character (the
// others say None). The end of the text counts as a mandatory break, as the
// rules have it. Desktop: libunibreak; the browser: the page's line-breaking
// script.
std::vector<BreakAfter> BreakOpportunities(std::string_view text);

}  // namespace sdl
