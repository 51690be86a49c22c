#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl/break_opportunities.h"

namespace sdl {

// The width in pixels that a run of UTF-8 text takes when drawn.
using MeasureText = std::function<int(std::string_view)>;

// Splits a text into the lines it is drawn in, each at most `maxWidth` wide
// as `measure` finds. Lines break where the Unicode line-breaking rules allow
// (BreakOpportunities), tightened by the Japanese rules: no line starts with a closing
// bracket, a full stop or comma, "？", "！", "ー" or a small kana, and none
// ends with an opening bracket. A line break in the text always breaks. When
// the last line of a paragraph would hold one or two characters, the lines
// are evened out at the same count where that gives it more. A run wider than
// `maxWidth` with no break allowed in it is cut between characters. Spaces at
// the end of a line are dropped. `maxWidth` 0 or less breaks at line breaks only.
//
// `phraseStarts` (byte offsets where a phrase begins, PhraseTable) makes a
// line end between two phrases wherever one of those breaks fits; a break
// inside a phrase is taken only for a line that no phrase break fits, and
// the Japanese rules hold for both.
std::vector<std::string> LayoutLines(std::string_view text, int maxWidth, const MeasureText& measure,
                                     const std::vector<std::size_t>& phraseStarts = {});

// The breaks LayoutLines may take in a text, whatever the width: one answer
// per byte as BreakOpportunities gives them, tightened by the Japanese rules
// above. The end of the text is no line break (Allowed).
std::vector<BreakAfter> LayoutBreaks(std::string_view text);

}  // namespace sdl
