#include "backends/sdl/line_layout.h"

#include <algorithm>

#include "backends/sdl/break_opportunities.h"
#include "backends/sdl/utf8.h"

namespace sdl {
namespace {

// One code point of the text and what may follow it.
struct Glyph {
  char32_t code = 0;
  std::size_t begin = 0, end = 0;  // its bytes
  bool breakAfter = false;         // a line may end after it
  bool mustBreakAfter = false;     // a line break: the line ends and the break is not drawn
  bool phraseEndsAfter = false;    // a phrase of the text's phrase table ends with it
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Characters that Japanese typesetting keeps off the start of a line
// (closing brackets, stops, marks, the long vowel and the small kana).
bool MayNotStartLine(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U")]}）］｝〕〉》」』】〙〗〟’”｠»、。，．､｡・：；？！‼⁇⁈⁉ー‐゠–〜～ヽヾゝゞ々〻";
  static constexpr std::u32string_view kSmallKana = U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ";
  return kClosing.find(c) != std::u32string_view::npos || kSmallKana.find(c) != std::u32string_view::npos;
}

bool MayNotEndLine(char32_t c) {
  static constexpr std::u32string_view kOpening = U"([{（［｛〔〈《「『【〘〖〝‘“｟«";
  return kOpening.find(c) != std::u32string_view::npos;
}

std::vector<Glyph> Glyphs(std::string_view text, const std::vector<std::size_t>& phraseStarts = {}) {
  const std::vector<BreakAfter> breaks = BreakOpportunities(text);
  std::vector<Glyph> glyphs;
  std::size_t i = 0;
  auto phrase = phraseStarts.begin();
  while (i < text.size()) {
    const Utf8Point point = Utf8At(text, i);
    const std::size_t end = i + point.length;
    const BreakAfter b = breaks[end - 1];
    while (phrase != phraseStarts.end() && *phrase < end) ++phrase;
    const bool phraseEnds = phrase != phraseStarts.end() && *phrase == end;
    glyphs.push_back({point.code, i, end, b != BreakAfter::None, b == BreakAfter::Mandatory, phraseEnds});
    i = end;
  }
  if (!glyphs.empty()) glyphs.back().mustBreakAfter = false;  // the end of the text is no line break
  for (std::size_t k = 0; k + 1 < glyphs.size(); ++k) {
    if (glyphs[k].mustBreakAfter) continue;
    if (MayNotEndLine(glyphs[k].code) || MayNotStartLine(glyphs[k + 1].code)) glyphs[k].breakAfter = false;
  }
  return glyphs;
}

bool IsLineBreak(char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; }

// Glyphs [first, last) as drawn: without the line break and the spaces that end the line.
std::string_view Drawn(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t first, std::size_t last) {
  while (last > first && (IsSpace(glyphs[last - 1].code) || IsLineBreak(glyphs[last - 1].code))) --last;
  if (last == first) return {};
  return text.substr(glyphs[first].begin, glyphs[last - 1].end - glyphs[first].begin);
}

int VisibleCount(std::string_view line) {
  int count = 0;
  for (unsigned char c : line) count += (c & 0xC0) != 0x80 && c != ' ';
  return count;
}

// Greedy filling of one paragraph, glyphs [first, last): each line takes
// as much as fits. Returns the glyph index each line starts at.
std::vector<std::size_t> Fill(std::string_view text, const std::vector<Glyph>& glyphs, std::size_t first,
                              std::size_t last, int width, const MeasureText& measure) {
  std::vector<std::size_t> starts;
  std::size_t start = first;
  while (start < last) {
    starts.push_back(start);
    std::size_t end = 0;        // the best break found: the line is [start, end)
    std::size_t phraseEnd = 0;  // the best of them between two phrases
    for (std::size_t k = start; k < last; ++k) {
      if (!glyphs[k].breakAfter && k + 1 < last) continue;
      if (measure(Drawn(text, glyphs, start, k + 1)) > width) break;
      end = k + 1;
      if (glyphs[k].phraseEndsAfter || k + 1 == last) phraseEnd = end;
    }
    if (phraseEnd > 0) end = phraseEnd;
    if (end == 0) {
      // Nothing breakable fits: cut between characters, one at least.
      end = start + 1;
      while (end < last && measure(Drawn(text, glyphs, start, end + 1)) <= width) ++end;
    }
    start = end;
  }
  return starts;
}

}  // namespace

std::vector<BreakAfter> LayoutBreaks(std::string_view text) {
  std::vector<BreakAfter> out(text.size(), BreakAfter::None);
  for (const Glyph& g : Glyphs(text))
    out[g.end - 1] = g.mustBreakAfter ? BreakAfter::Mandatory : g.breakAfter ? BreakAfter::Allowed : BreakAfter::None;
  return out;
}

std::vector<std::string> LayoutLines(std::string_view text, int maxWidth, const MeasureText& measure,
                                     const std::vector<std::size_t>& phraseStarts) {
  const std::vector<Glyph> glyphs = Glyphs(text, phraseStarts);
  std::vector<std::string> lines;
  std::size_t first = 0;
  while (first < glyphs.size()) {
    std::size_t last = first;
    while (last < glyphs.size() && !glyphs[last].mustBreakAfter) ++last;
    last = std::min(glyphs.size(), last + 1);  // the paragraph with its line break
    std::vector<std::size_t> starts;
    if (maxWidth <= 0) {
      starts = {first};
    } else {
      starts = Fill(text, glyphs, first, last, maxWidth, measure);
      const auto lastLine = [&](const std::vector<std::size_t>& s) {
        return VisibleCount(Drawn(text, glyphs, s.back(), last));
      };
      if (starts.size() > 1 && lastLine(starts) <= 2) {
        // The narrowest width that keeps the line count evens the lines out.
        int low = 1, high = maxWidth;
        while (low < high) {
          const int mid = low + (high - low) / 2;
          if (Fill(text, glyphs, first, last, mid, measure).size() <= starts.size()) high = mid;
          else low = mid + 1;
        }
        std::vector<std::size_t> even = Fill(text, glyphs, first, last, low, measure);
        if (even.size() == starts.size() && lastLine(even) > lastLine(starts)) starts = std::move(even);
      }
    }
    for (std::size_t i = 0; i < starts.size(); ++i)
      lines.emplace_back(Drawn(text, glyphs, starts[i], i + 1 < starts.size() ? starts[i + 1] : last));
    first = last;
  }
  if (!glyphs.empty() && glyphs.back().code == U'\n') lines.emplace_back();
  return lines;
}

}  // namespace sdl
