/*
 * Checks how the font table picks a file for a font id and what it logs on the way. The first test
 * writes its own table with absent, broken and outside candidates, so the order of the lists
 * decides each result. The second opens the shipped table and asks its fonts for sample glyphs.
 */
#include <gtest/gtest.h>

#include "backends/sdl/font_table.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

// The first test needs this font installed: it is the last candidate of two lists and the expected
// result.
constexpr const char* kIpa = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

TEST(FontTableTest, TheFirstCandidateThatOpensWinsAndEachFallbackIsLoggedOnce) {
  testing_support::TempDir content;
  // This file exists but holds no font, so a mere existence check would wrongly choose it.
  content.Write("fonts/broken.ttf", "not a font");
  content.Write("fonts.json", std::string(R"({"fonts": {
    "default": ["fonts/absent.ttf", "fonts/broken.ttf", ")") + kIpa + R"("],
    "label": ["/nowhere/font.ttf"],
    "outside": ["../fonts/escape.ttf", ")" + kIpa + R"("]}})");
  sdl_testing::LogCapture log;
  sdl::FontTable fonts(content.path);

  EXPECT_EQ(fonts.FileFor("default"), std::filesystem::path(kIpa));
  EXPECT_EQ(fonts.FileFor("default"), std::filesystem::path(kIpa));
  EXPECT_EQ(log.Count("fonts/absent.ttf, fonts/broken.ttf missing; using"), 1);

  EXPECT_EQ(fonts.FileFor("outside"), std::filesystem::path(kIpa)) << "a candidate outside the content folder is skipped";
  EXPECT_EQ(fonts.FileFor("label"), std::nullopt);
  EXPECT_EQ(fonts.Open("label", 20), nullptr);
  // Both FileFor and Open have failed for this id by now, yet the message appears once.
  EXPECT_EQ(log.Count("font \"label\": none of its files"), 1);

  EXPECT_EQ(fonts.FileFor("headline"), std::filesystem::path(kIpa)) << "an unknown font is the default one";
  fonts.FileFor("headline");
  EXPECT_EQ(log.Count("\"headline\" is not in the font table"), 1);
  EXPECT_NE(fonts.Open("headline", 24), nullptr);
}

TEST(FontTableTest, TheShippedTableCoversJapaneseInTheDefaultFont) {
  sdl::FontTable fonts(MOONBAY_SOURCE_DIR "/content");
  for (const char* id : {"default", "japanese"}) {
    TTF_Font* font = fonts.Open(id, 24);
    // Stops here on null, since the glyph queries below need an open font.
    ASSERT_NE(font, nullptr) << id;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'あ')) << id;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'鍵')) << id;
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'K')) << id;
  }
}

}  // namespace
