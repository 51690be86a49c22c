#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/app.h"
#include "backends/sdl/font_table.h"
#include "backends/sdl/line_layout.h"
#include "backends/sdl/text_renderer.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui.h"
#include "game/stage/stage_hint_rows.h"
#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"

namespace {

using Lines = std::vector<std::string>;

// Every character 10 pixels wide, a space too.
int TenEach(std::string_view run) {
  int count = 0;
  for (unsigned char c : run) count += (c & 0xC0) != 0x80;
  return 10 * count;
}

struct LayoutCase {
  std::string name;
  std::string text;
  int width;
  Lines lines;
};
std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.name; }

class LineLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(LineLayout, BreaksWhereTheRulesAllow) {
  EXPECT_EQ(sdl::LayoutLines(GetParam().text, GetParam().width, TenEach), GetParam().lines);
}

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

// Not one of these may start a line, and no opening bracket may end one.
constexpr std::u32string_view kNoStart = U"）」』】〕］｝〉》)]}。、？！?!,.ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
constexpr std::u32string_view kNoEnd = U"（「『【〔［｛〈《([{";

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += n;
  }
  return out;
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
    const Lines lines = sdl::LayoutLines(text, width, measure);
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

std::string Str(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The per-language entries of every localized label of a scene file, by
// object path, includes expanded.
void LocalizedEntries(const std::filesystem::path& dir, const std::string& file, const nlohmann::json& list,
                      const std::string& parent, std::map<std::string, std::vector<nlohmann::json>>& out) {
  for (const auto& item : list) {
    if (item.contains("include")) {
      const auto included = (std::filesystem::path(file).parent_path() / Str(item, "include")).lexically_normal();
      nlohmann::json doc;
      std::string error;
      ASSERT_TRUE(engine::ReadJsonFile(dir / included, included.string(), doc, error)) << error;
      LocalizedEntries(dir, included.string(), doc, parent, out);
      continue;
    }
    const std::string path = parent + "/" + Str(item, "name");
    for (const auto& c : item.value("components", nlohmann::json::array()))
      if (Str(c, "type") == "LocalizeText")
        for (const auto& entry : c.value("textDataList", nlohmann::json::array())) out[path].push_back(entry);
    if (item.contains("children")) LocalizedEntries(dir, file, item["children"], path, out);
  }
}

void VisitTexts(const engine::GameObject& o, const std::function<void(const engine::GameObject&, const engine::Text&)>& visit) {
  if (const auto* text = o.GetComponent<engine::Text>()) visit(o, *text);
  for (const auto& child : o.Children()) VisitTexts(*child, visit);
}

// Every label of the content in each of its languages, as the scenes lay it
// out, and every hint and answer of the stage in the hint dialog's labels.
TEST(ContentLines, EveryTextAndEveryHintBreaksByTheLineRules) {
  const std::filesystem::path content = MOONBAY_SOURCE_DIR "/content";
  engine::SceneLoader loader(app::Types(), content);
  ASSERT_TRUE(loader.ReadSceneList().empty());
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  engine::Runtime runtime(app::Types(), loader, engine::Services{&platform, &sound, nullptr});
  LineRules rules;
  const engine::Text* hintLabel = nullptr;
  const engine::Text* answerLabel = nullptr;
  float hintWidth = 0, answerWidth = 0;
  std::vector<engine::BuiltScene> scenes;
  for (int i = 0; i < loader.SceneCount(); ++i) {
    scenes.push_back(loader.Build(runtime, i));
    ASSERT_TRUE(scenes.back().errors.empty());
  }
  for (int i = 0; i < loader.SceneCount(); ++i) {
    nlohmann::json list;
    std::string error;
    const std::string file = loader.SceneFile(i);
    ASSERT_TRUE(engine::ReadJsonFile(content / file, file, list, error)) << error;
    std::map<std::string, std::vector<nlohmann::json>> localized;
    LocalizedEntries(content, file, list["objects"], "", localized);
    for (const auto& root : scenes[static_cast<std::size_t>(i)].roots)
      VisitTexts(*root, [&](const engine::GameObject& o, const engine::Text& text) {
        if (!text.wrap) return;
        const int width = static_cast<int>(o.transform().size.x);
        const std::string path = o.Path();
        if (path == "/Game/HintDialog/Hint/HintText") hintLabel = &text, hintWidth = o.transform().size.x;
        if (path == "/Game/HintDialog/Hint/AnswerText") answerLabel = &text, answerWidth = o.transform().size.x;
        rules.Check(path, text.text, text.font, text.fontSize, width);
        for (const auto& entry : localized[path])
          rules.Check(path + " (" + Str(entry, "Language") + ")", Str(entry, "message"),
                      Str(entry, "font").empty() ? text.font : Str(entry, "font"), text.fontSize, width);
      });
  }
  ASSERT_NE(hintLabel, nullptr);
  ASSERT_NE(answerLabel, nullptr);
  int row = 0;
  for (const StageHintRow& r : kStageHintRows) {
    const std::string where = "hint row " + std::to_string(++row);
    rules.Check(where + " hint (ja)", r.jHint, hintLabel->font, hintLabel->fontSize, static_cast<int>(hintWidth));
    rules.Check(where + " hint (en)", r.eHint, hintLabel->font, hintLabel->fontSize, static_cast<int>(hintWidth));
    rules.Check(where + " answer (ja)", r.jAnswer, answerLabel->font, answerLabel->fontSize, static_cast<int>(answerWidth));
    rules.Check(where + " answer (en)", r.eAnswer, answerLabel->font, answerLabel->fontSize, static_cast<int>(answerWidth));
  }
  EXPECT_GT(rules.Checked(), 140) << "every label in both languages and the 38 rows";
  std::string all;
  for (const auto& p : rules.Problems()) all += p + "\n";
  EXPECT_TRUE(rules.Problems().empty()) << all;
}

}  // namespace
