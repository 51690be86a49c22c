#include <gtest/gtest.h>

#include <algorithm>


#include "app/app.h"
#include "app/shown_texts.h"
#include "backends/sdl/font_table.h"
#include "backends/sdl/line_layout.h"
#include "backends/sdl/text_renderer.h"
#include "backends/sdl/utf8.h"
#include "tests/support/run_program.h"

namespace {

using Lines = std::vector<std::string>;

// Damaged input must still give a length of at least 1, so that a caller stepping by it gets to
// the end of the text.
TEST(Utf8, ProperSequencesDecodeAndDamagedOnesStillStepThroughTheText) {
  // A code of 0 means the decoded value is not compared; for those entries only the length and the
  // verdict count.
  struct Case {
    std::string text;
    char32_t code;
    std::size_t length;
    bool wellFormed;
  };
  // The cut-short case still reports what it gathered: 0xE3 gives 3, shifted by six bits that is
  // 0xC0, and the 1 from 0x81 makes 0xC1, with length 2 because only two bytes exist. "\xE3" "A"
  // is written as two literals because A is a hex digit and would otherwise be read as part of the
  // escape.
  const std::vector<Case> cases = {
      {"A", U'A', 1, true},
      {"\xC3\xA9", U'\u00E9', 2, true},
      {"\xE3\x81\x82", U'\u3042', 3, true},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
      {"\x80", 0, 1, false},                        // a continuation byte with no lead
      {"\xC0\x80", 0, 2, false},                   // an overlong form of U+0000
      {"\xE0\x80\x80", 0, 3, false},              // overlong
      {"\xED\xA0\x80", 0xD800, 3, false},         // a surrogate
      {"\xF4\x90\x80\x80", 0x110000, 4, false},  // past the last code point
      {"\xE3\x81", 0xC1, 2, false},                // cut short by the end of the text
      {"\xE3" "A" "\x82", 0, 3, false},            // a plain byte where a continuation belongs
      {"\xFF", 0, 1, false},
  };
  for (const auto& c : cases) {
    const sdl::Utf8Point point = sdl::Utf8At(c.text, 0);
    EXPECT_EQ(point.length, c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(point.wellFormed, c.wellFormed) << testing::PrintToString(c.text);
    if (c.code) EXPECT_EQ(point.code, c.code) << testing::PrintToString(c.text);
  }
}

// Every character 10 pixels wide, a space too.
int TenEach(std::string_view run) {
  int count = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which is one per character:
  // "あ" is E3 81 82, so only E3 counts and the run is 10 pixels wide.
  for (unsigned char c : run) count += (c & 0xC0) != 0x80;
  return 10 * count;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The width is in pixels, which with TenEach means ten per character; 0 sets no limit.
struct LayoutCase {
  std::string name;
  std::string text;
  int width;
  Lines lines;
};
// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

class LineLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(LineLayout, BreaksWhereTheRulesAllow) {
  EXPECT_EQ(sdl::LayoutLines(GetParam().text, GetParam().width, TenEach), GetParam().lines);
}

// With ten pixels per character the widths are easy to check by hand. "あいうえお。かきくけこ" at 50 has room
// for five characters, but a first line of five would push "。" to the start of the next, so four
// are taken and the rest splits into four and three. "話しかけよう" at 40 could be four and two, yet
// becomes three and three to avoid a two-character ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLayout,
    testing::Values(
        LayoutCase{"FitsOnOneLine", "鍵を使おう", 100, {"鍵を使おう"}},
        LayoutCase{"WordsBreakAtSpacesWhichEndNoLine", "Open the drawer", 90, {"Open the", "drawer"}},
        // Greedy filling would leave "。" alone at the start of the second line.
        LayoutCase{"NoFullStopStartsALine", "あいうえお。かきくけこ", 50, {"あいうえ", "お。かき", "くけこ"}},
        LayoutCase{"NoCommaOrQuestionMarkStartsALine", "あいうえ、かきくけ？", 40, {"あいう", "え、かき", "くけ？"}},
        LayoutCase{"NoSmallKanaOrLongVowelStartsALine", "あいうぇおかきくーけ", 40, {"あいうぇ", "おかき", "くーけ"}},
        LayoutCase{"NoClosingBracketStartsALine", "あいう」えおかき", 30, {"あい", "う」え", "おかき"}},
        LayoutCase{"NoOpeningBracketEndsALine", "あいう「えお」", 40, {"あいう", "「えお」"}},
        // "確認しよ / う": the lines are evened out instead.
        LayoutCase{"NoLastLineOfOneCharacterWhenTheLinesCanBeEvened", "紅茶に砂糖を入れる順番を確認しよう", 160,
                   {"紅茶に砂糖を入れる", "順番を確認しよう"}},
        LayoutCase{"NoLastLineOfTwoCharacters", "話しかけよう", 40, {"話しか", "けよう"}},
        LayoutCase{"AShortLastLineStaysWhenNothingBetterExists", "Hello world", 60, {"Hello", "world"}},
        LayoutCase{"ALineBreakAlwaysBreaks", "あい\nう", 100, {"あい", "う"}},
        // Cut at 50 px it would end on "s" alone.
        LayoutCase{"AnUnbreakableRunIsCutBetweenCharacters", "Lighthouses", 50, {"Ligh", "thou", "ses"}},
        LayoutCase{"NoWidthBreaksAtLineBreaksOnly", "Open the\ndrawer now", 0, {"Open the", "drawer now"}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A text cut into phrases as the phrase table holds it: the lines prefer to
// end between two phrases, the Japanese rules still holding.
struct PhraseCase {
  std::string name;
  std::vector<std::string> phrases;
  int width;
  Lines lines;
};
std::ostream& operator<<(std::ostream& out, const PhraseCase& c) { return out << c.name; }

class PhraseLayout : public testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseLayout, EndsLinesBetweenPhrasesWhereOneFits) {
  std::string text;
  std::vector<std::size_t> starts;
  for (const std::string& phrase : GetParam().phrases) {
    if (!text.empty()) starts.push_back(text.size());
    text += phrase;
  }
  EXPECT_EQ(sdl::LayoutLines(text, GetParam().width, TenEach, starts), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhraseLayout,
    testing::Values(
        // Without phrases: "ケーキスタンドを調べ / てみよう".
        PhraseCase{"TheParticleStaysWithItsNoun", {"ケーキスタンドを", "調べてみよう"}, 100, {"ケーキスタンドを", "調べてみよう"}},
        PhraseCase{"APhraseBreakBeforeALaterOne", {"テーブルの", "上に", "ある", "ケーキスタンドを", "調べてみよう"}, 100,
                   {"テーブルの上にある", "ケーキスタンドを", "調べてみよう"}},
        // A phrase wider than the line is cut inside, by the plain rules.
        PhraseCase{"AWidePhraseIsCutInside", {"あいうえおかきくけこさしす", "せそ"}, 50, {"あいうえお", "かきくけこ", "さしすせそ"}},
        // Between "う" and "ー" is a phrase start here, but no line starts with "ー".
        PhraseCase{"TheJapaneseRulesStillHold", {"あいう", "ーえおか"}, 40, {"あいうー", "えおか"}},
        PhraseCase{"ALineBreakInAPhraseStillBreaks", {"動画", "広告を", "見て", "\nヒントを", "表示しますか？"}, 1000,
                   {"動画広告を見て", "ヒントを表示しますか？"}}),
    [](const testing::TestParamInfo<PhraseCase>& info) { return info.param.name; });

// Not one of these may start a line, and no opening bracket may end one.
constexpr std::u32string_view kNoStart = U"）」』】〕］｝〉》)]}。、？！?!,.ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
// Both sets are UTF-32, one element per character, so a decoded character can be looked up
// directly.
constexpr std::u32string_view kNoEnd = U"（「『【〔［｛〈《([{";

// A small decoder separate from sdl::Utf8At, so the rule check does not lean on the code under
// test. It expects well-formed text and does no validation.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length, and 0x7F >> n keeps its payload bits: for three bytes the
    // mask is 0x0F. E3 81 82 becomes 3, then 0xC1, then 0x3042, which is "あ".
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    // The bound on i + k keeps a sequence cut off at the end from reading past the text.
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += n;
  }
  return out;
}

bool IsJapanese(std::string_view text) {
  for (char32_t c : Decode(text))
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
  return false;
}

// What a player could object to in the lines of one text, as drawn with the
// content's real font at a label's size and width.
class LineRules {
 public:
  LineRules() : fonts(MOONBAY_SOURCE_DIR "/content") {}

  void Check(const std::string& where, const std::string& text, const std::string& font, int size, int width) {
    if (text.empty()) return;
    TTF_Font* f = fonts.Open(font, size);
    ASSERT_NE(f, nullptr) << font;
    const sdl::MeasureText measure = sdl::TtfMeasure(f);
    const std::vector<std::size_t>& phrases = fonts.Phrases().StartsIn(text);
    const Lines lines = sdl::LayoutLines(text, width, measure, phrases);
    ++checked;
    std::string joined, shown;
    for (const std::string& line : lines) {
      shown += "[" + line + "]";
      joined += line;
      const std::u32string chars = Decode(line);
      if (chars.empty()) continue;
      if (measure(line) > width) Problem(where, "a line wider than " + std::to_string(width) + " px", shown);
      if (&line != &lines.front() && kNoStart.find(chars.front()) != std::u32string_view::npos)
        Problem(where, "a line starts with a character that may not start one", shown);
      if (&line != &lines.back() && kNoEnd.find(chars.back()) != std::u32string_view::npos)
        Problem(where, "a line ends with an opening bracket", shown);
    }
    std::u32string last = Decode(lines.back());
    std::erase(last, U' ');
    if (lines.size() > 1 && last.size() <= 2) Problem(where, "a last line of one or two characters", shown);
    std::erase(joined, ' ');
    std::string bare = text;
    std::erase(bare, ' ');
    std::erase(bare, '\n');
    if (joined != bare) Problem(where, "the lines lost or gained text", shown);
    if (!IsJapanese(text)) return;
    if (!fonts.Phrases().Holds(text)) Problem(where, "a Japanese text that content/phrases.json does not cut", shown);
    // A line starts where a phrase does, after a line break, or inside a
    // phrase too wide for a line of its own.
    std::size_t at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      at = text.find(lines[i], at);
      if (at == std::string::npos) return;  // reported above
      const bool phraseStart = std::find(phrases.begin(), phrases.end(), at) != phrases.end();
      if (i > 0 && text[at - 1] != '\n' && !phraseStart) {
        const auto next = std::upper_bound(phrases.begin(), phrases.end(), at);
        const std::size_t begin = next == phrases.begin() ? 0 : *(next - 1);
        const std::size_t end = next == phrases.end() ? text.size() : *next;
        if (measure(text.substr(begin, end - begin)) <= width)
          Problem(where, "a line starts inside a phrase that fits a line", shown);
      }
      at += lines[i].size();
    }
  }
  const std::vector<std::string>& Problems() const { return problems; }
  int Checked() const { return checked; }

 private:
  void Problem(const std::string& where, const std::string& what, const std::string& lines) {
    problems.push_back(where + ": " + what + ": " + lines);
  }
  sdl::FontTable fonts;
  std::vector<std::string> problems;
  int checked = 0;
};

// Every text the content shows, in each of its languages, laid out as its
// label draws it: on the 720×1280 canvas, on a phone's 390×844 page at pixel
// ratio 3 and in the desktop window on a 1024×768 display.
TEST(ContentLines, EveryTextAndEveryHintBreaksByTheLineRules) {
  const engine::ErrorOr<std::vector<app::ShownText>> texts = app::ShownTexts(app::Types(), MOONBAY_SOURCE_DIR "/content");
  ASSERT_FALSE(texts.IsError()) << texts.ErrorText();
  LineRules rules;
  for (const float scale : {1.0f, 1170.0f / 720, 388.0f / 720}) {
    for (const app::ShownText& t : texts.Value()) {
      if (!t.wrap) continue;
      const sdl::LabelPixels pixels = sdl::LabelPixelsAt(t.fontSize, t.wrap, t.width, scale);
      rules.Check(t.where + " at " + std::to_string(scale), t.text, t.font, pixels.fontSize, pixels.wrapWidth);
    }
  }
  EXPECT_GT(rules.Checked(), 3 * 130) << "every label in both languages and the 38 rows, at each scale";
  std::string all;
  for (const auto& p : rules.Problems()) all += p + "\n";
  EXPECT_TRUE(rules.Problems().empty()) << all;
}

}  // namespace

namespace {

// The `layout` command lays a text out as a label draws it at a window's scale.
TEST(LayoutCommand, AnswersTheLinesOfTheRendererAtTheScaleAndRefusesBadArguments) {
  testing_support::TempDir work;
  const std::string japanese = "入り口の近くにあるタンスの一番下に模様の回転を入力しよう(ツルの位置を確認しよう)";
  const std::string script =
      // The same text, percent-encoded; "%0A" a line break, "%20" a space.
      "layout 0.5 default 36 540 "
      "%E5%85%A5%E3%82%8A%E5%8F%A3%E3%81%AE%E8%BF%91%E3%81%8F%E3%81%AB%E3%81%82%E3%82%8B%E3%82%BF%E3%83%B3%E3%82%B9"
      "%E3%81%AE%E4%B8%80%E7%95%AA%E4%B8%8B%E3%81%AB%E6%A8%A1%E6%A7%98%E3%81%AE%E5%9B%9E%E8%BB%A2%E3%82%92%E5%85%A5"
      "%E5%8A%9B%E3%81%97%E3%82%88%E3%81%86(%E3%83%84%E3%83%AB%E3%81%AE%E4%BD%8D%E7%BD%AE%E3%82%92%E7%A2%BA%E8%AA%8D"
      "%E3%81%97%E3%82%88%E3%81%86)\n"
      "layout 1 default 32 - Open%20the%20drawer%0Anow%20or%20never\n"
      "layout\n"
      "layout 0 default 36 540 a\n"
      "layout 1 default big 540 a\n"
      "layout 1 default 36 wide a\n"
      "layout 1 default 36 540 %E3%8\n"
      "layout 1 default 36 540 a%E3%81\n"
      "layout 0.01 default 36 540 a\n";
  const auto run = testing_support::RunMoonbay(
      {"--headless", "--content", MOONBAY_SOURCE_DIR "/content", "--save-dir", (work.path / "saves").string()}, script,
      work);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto a = run.Answers();
  ASSERT_EQ(a.size(), 9u) << run.out;

  sdl::FontTable fonts(MOONBAY_SOURCE_DIR "/content");
  EXPECT_EQ(a[0]["fontSize"], 18);
  EXPECT_EQ(a[0]["wrapWidth"], 270);
  const std::vector<std::size_t>& phrases = fonts.Phrases().StartsIn(japanese);
  ASSERT_FALSE(phrases.empty()) << "a hint of the content: content/phrases.json cuts it";
  EXPECT_EQ(a[0]["lines"].get<Lines>(),
            sdl::LayoutLines(japanese, 270, sdl::TtfMeasure(fonts.Open("default", 18)), phrases));
  EXPECT_GT(a[0]["lines"].size(), 2u);
  std::string starts;
  for (std::size_t at : phrases) starts += (starts.empty() ? "" : " ") + std::to_string(at);
  EXPECT_EQ(a[0]["phrases"], starts);
  EXPECT_EQ(a[1]["phrases"], "") << "a text the table does not hold";
  EXPECT_EQ(a[1]["wrapWidth"], 0);
  EXPECT_EQ(a[1]["lines"].get<Lines>(), (Lines{"Open the drawer", "now or never"}));
  EXPECT_EQ(a[1]["breaks"], "5a 9a 16m 20a 23a 28a") << "after each space, the line break, the end";

  const std::vector<std::string> errors = {
      "layout: usage: layout SCALE FONT SIZE WIDTH|- TEXT (TEXT percent-encoded)",
      "layout: SCALE is a number above 0, not 0",
      "layout: SIZE is a number of canvas units, not big",
      "layout: WIDTH is a number of canvas units or -, not wide",
      "layout: TEXT has a % without two hex digits at byte 3",
      "layout: TEXT is not UTF-8 from byte 1 of the decoded text",
      "layout: SIZE 36 at SCALE 0.01 is under a pixel: nothing is drawn",
  };
  for (std::size_t i = 0; i < errors.size(); ++i) {
    EXPECT_FALSE(a[i + 2]["ok"]);
    EXPECT_EQ(a[i + 2]["error"], errors[i]);
  }
}

}  // namespace
