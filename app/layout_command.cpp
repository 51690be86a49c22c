/*
 * Answers the automation command that tells how a label's text breaks into lines, without building
 * a label. The handler checks its words one by one, decodes the text to bytes, converts the sizes
 * to pixels, opens the font and only then asks the layout code for lines and breaks. Whatever is
 * refused on the way comes back as an answer with an error message. The font table is the one
 * thing kept between calls.
 */
#include "app/layout_command.h"

#if defined(MOONBAY_HAVE_SDL) || defined(MOONBAY_HAVE_WEB)
#include <cmath>
#include <memory>
#include <optional>

#include "backends/sdl/font_table.h"
#include "backends/sdl/line_layout.h"
#include "backends/sdl/text_renderer.h"
#include "backends/sdl/utf8.h"

namespace app {
namespace {

using Json = headless::Automation::Json;

// Accepts a word only when stof reads all of it and the value is finite and not negative. "12x"
// fails because `used` is 2 and the size 3, "inf" fails on isfinite, and stof's exceptions for
// "abc" or an overflow end as nothing too.
std::optional<float> Number(const std::string& word) {
  try {
    std::size_t used = 0;
    const float value = std::stof(word, &used);
    if (used == word.size() && std::isfinite(value) && value >= 0) return value;
  } catch (...) {
  }
  return std::nullopt;
}

// The digit's value in either case, so 'f' and 'F' both give 15. PercentDecode relies on -1, which
// no digit yields, to spot a bad escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" escapes to their bytes; false at a "%" not followed by two hex digits.
bool PercentDecode(const std::string& word, std::string& out, std::size_t& badAt) {
  out.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    // The bound keeps both digits inside the word: in "%4" the size is 2, so `high` is -1 and
    // `low` follows without a read. `badAt` is an offset into the encoded word.
    const int high = i + 2 < word.size() ? HexDigit(word[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(word[i + 2]) : -1;
    if (low < 0) {
      badAt = i;
      return false;
    }
    // "%41" gives 4 * 16 + 1 = 65, the byte 'A'. The step of 2 and the loop's own increment pass
    // the three characters. A "+" is an ordinary character here and stays a plus.
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// The byte offset of the first byte that does not belong to well-formed
// UTF-8, or nothing when the text is well-formed.
std::optional<std::size_t> BadUtf8At(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const sdl::Utf8Point point = sdl::Utf8At(text, i);
    if (!point.wellFormed) return i;
    // Steps from one code point to the next, so the loop ends only if a well-formed point has a
    // length of at least 1.
    i += point.length;
  }
  return std::nullopt;
}

Json Fail(const std::string& message) { return Json{{"ok", false}, {"error", "layout: " + message}}; }

}  // namespace

void InstallLayoutCommand(headless::Automation& automation, const std::filesystem::path& contentDir) {
  // Opened on first use: a run that lays nothing out reads no font.
  auto fonts = std::make_shared<std::unique_ptr<sdl::FontTable>>();
  // The handler owns a copy of the path, so the caller's may go away. The fonts sit behind a
  // shared pointer because a lambda's own captures are const in its body, while the pointee can
  // still be filled on first use.
  automation.AddCommand(kLayoutCommand, [fonts, contentDir](const headless::Automation::Words& words) {
    if (words.size() != 6) return Fail("usage: " + kLayoutCommand.Usage() + " (TEXT percent-encoded)");
    const std::optional<float> scale = Number(words[1]), size = Number(words[3]);
    const bool wrap = words[4] != "-";
    // For "-" the width is a present 0, which gets past the check for a missing number; `wrap`
    // carries the real meaning.
    const std::optional<float> width = wrap ? Number(words[4]) : 0.0f;
    std::string text, problem;
    std::size_t badAt = 0;
    if (!scale || *scale <= 0) problem = "SCALE is a number above 0, not " + words[1];
    else if (!size) problem = "SIZE is a number of canvas units, not " + words[3];
    else if (!width) problem = "WIDTH is a number of canvas units or -, not " + words[4];
    else if (!PercentDecode(words[5], text, badAt))
      problem = "TEXT has a % without two hex digits at byte " + std::to_string(badAt);
    else if (const auto bad = BadUtf8At(text))
      problem = "TEXT is not UTF-8 from byte " + std::to_string(*bad) + " of the decoded text";
    if (!problem.empty()) return Fail(problem);
    const sdl::LabelPixels pixels = sdl::LabelPixelsAt(*size, wrap, *width, *scale);
    if (pixels.fontSize < 1)
      return Fail("SIZE " + words[3] + " at SCALE " + words[1] + " is under a pixel: nothing is drawn");
    if (!*fonts) *fonts = std::make_unique<sdl::FontTable>(contentDir);
    TTF_Font* font = (*fonts)->Open(words[2], pixels.fontSize);
    if (!font) return Fail("the font asset " + words[2] + " has no font file that opens");
    // Where a line may end, by byte offset past it: "a" allowed, "m" a line break.
    std::string breaks;
    const std::vector<sdl::BreakAfter> marks = sdl::LayoutBreaks(text);
    // The marks are indexed by the byte a break follows, so the offset past it is i + 1: an
    // allowed break at index 5 and a mandatory one at 12 give "6a 13m". Offsets count bytes of the
    // decoded text.
    for (std::size_t i = 0; i < marks.size(); ++i)
      if (marks[i] != sdl::BreakAfter::None)
        breaks += (breaks.empty() ? "" : " ") + std::to_string(i + 1) + (marks[i] == sdl::BreakAfter::Mandatory ? "m" : "a");
    return Json{{"ok", true},
                {"fontSize", pixels.fontSize},
                {"wrapWidth", pixels.wrapWidth},
                {"lines", sdl::LayoutLines(text, pixels.wrapWidth, sdl::TtfMeasure(font))},
                {"breaks", breaks}};
  });
}

}  // namespace app
#endif
