/*
 * Draws small JSON scenes through the real runtime into an offscreen surface, then checks single
 * pixels or the bounding box of whatever was drawn in a region. The fixture writes its pictures
 * and font table into the content directory first, boots a scene built from the test's object
 * list, and returns the surface to sample. Expected colours follow from the rects in the scene
 * text, so moving a rect means moving its sample points too. The last test instead runs the built
 * program through a shell and inspects the PNG it wrote.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backends/sdl/offscreen.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using sdl_testing::Inked;
using sdl_testing::PixelAt;
using sdl_testing::Rgb;

constexpr Rgb kBlack{0, 0, 0};

// A scene drawn offscreen at the canvas's own size, so canvas points are pixels.
class RenderTest : public testing_support::EngineTest {
 protected:
  // The base SetUp has to come first, because the files are written through the content directory
  // it provides. The font table is copied from the source tree so that text tests use the same
  // table as the shipped content.
  void SetUp() override {
    EngineTest::SetUp();
    std::ifstream fonts(std::string(MOONBAY_SOURCE_DIR) + "/content/fonts.json");
    std::stringstream table;
    table << fonts.rdbuf();
    content.Write("fonts.json", table.str());
    sdl_testing::WriteSolidPng(content.path / "art/red.png", 64, 32, {255, 0, 0});
    content.Write("art/white.svg", sdl_testing::SolidSvg(200, 100, "#ffffff"));
  }
  // Takes the inside of a JSON array, without its brackets, and wraps it in a one-scene document.
  // A failed boot is only recorded here, since a fatal gtest assertion needs a void function;
  // callers follow with ASSERT_NE on the result. They must not free the surface.
  SDL_Surface* Render(const std::string& objects) {
    WriteScenes({R"({"name": "pixels", "objects": [)" + objects + "]}"});
    EXPECT_TRUE(runtime->Boot(0)) << runtime->FatalError().value_or("");
    if (!offscreen) offscreen = std::make_unique<sdl::OffscreenRenderer>(content.path);
    return offscreen->Render(*runtime);
  }
  // Kept in the fixture rather than in Render, so the surface handed to a test is still there
  // after Render returns and can be read again after further draws.
  std::unique_ptr<sdl::OffscreenRenderer> offscreen;
};

TEST_F(RenderTest, PicturesTintsRotationVisibilityAndGroupOpacity) {
  SDL_Surface* s = Render(R"(
    {"name": "Red", "rect": [20, 20, 200, 100], "components": [{"type": "Image", "sprite": "art/red.png"}]},
    {"name": "Tinted", "rect": [260, 20, 200, 100],
     "components": [{"type": "Image", "sprite": "art/white.svg", "color": [0, 1, 0, 1]}]},
    {"name": "Rotated", "position": [600, 250], "size": [300, 40], "rotation": [0, 0, 90],
     "components": [{"type": "Image", "color": [0, 0, 1, 1]}]},
    {"name": "Hidden", "rect": [20, 400, 200, 100],
     "components": [{"type": "Image", "sprite": "art/red.png", "shown": false}]},
    {"name": "Inactive", "active": false, "rect": [260, 400, 200, 100],
     "components": [{"type": "Image", "sprite": "art/red.png"}]},
    {"name": "Faded", "rect": [20, 560, 200, 100], "components": [{"type": "CanvasGroup", "alpha": 0}],
     "children": [{"name": "Inner", "fill": true, "components": [{"type": "Image", "sprite": "art/red.png"}]}]},
    {"name": "Half", "rect": [260, 560, 200, 100], "components": [{"type": "CanvasGroup", "alpha": 0.5}],
     "children": [{"name": "Quarter", "fill": true,
                   "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "sprite": "art/white.svg"}]}]},
    {"name": "Under", "rect": [20, 720, 200, 100], "components": [{"type": "Image", "color": [1, 0, 0, 1]}],
     "children": [{"name": "Child", "rect": [100, 0, 100, 100], "components": [{"type": "Image", "color": [0, 0, 1, 1]}]}]},
    {"name": "Over", "rect": [170, 720, 100, 100], "components": [{"type": "Image", "color": [0, 1, 0, 1]}]}
  )");
  ASSERT_NE(s, nullptr);
  // Red covers x 20 to 220 and y 20 to 120, so (120, 70) is its centre, while x = 10 and x = 230
  // lie ten pixels outside either edge. A picture drawn at its own 64×32 size would miss the
  // centre.
  EXPECT_EQ(PixelAt(s, 120, 70), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(s, 10, 70), kBlack);
  EXPECT_EQ(PixelAt(s, 230, 70), kBlack);
  EXPECT_EQ(PixelAt(s, 360, 70), (Rgb{0, 255, 0}));

  // Turned by 90 degrees the bar stands upright where the engine's transform
  // puts it: the same map that hit testing uses.
  const engine::Affine2 m = runtime->FindPath("/Rotated")->transform().LocalToCanvas();
  // The bar is 300 long, so its ends are 150 from the middle; sampling at 140 stays ten pixels
  // inside them.
  for (float along : {-140.0f, 0.0f, 140.0f}) {
    const engine::Vec2 p = m.Apply({along, 0});
    EXPECT_EQ(PixelAt(s, static_cast<int>(p.x), static_cast<int>(p.y)), (Rgb{0, 0, 255})) << along;
  }
  // Unrotated, the bar would cover x 450 to 750 at this height. Upright it covers only 580 to 620,
  // so x = 470 has to stay black.
  EXPECT_EQ(PixelAt(s, 470, 250), kBlack) << "drawn unrotated";
  // Guards the loop above: if the transform itself ignored rotation, its points would all lie on y
  // = 250 and an unrotated bar would pass.
  EXPECT_NE(m.Apply({140, 0}).y, 250) << "the rotation must move the bar's end";

  // The region runs from x = 20 to 460, which takes in both the Hidden and the Inactive rect.
  EXPECT_TRUE(Inked(s, 20, 400, 440, 100).Empty()) << "hidden and inactive pictures are not drawn";
  EXPECT_TRUE(Inked(s, 20, 560, 200, 100).Empty()) << "a group at opacity 0 hides its subtree";
  // White at 0.5 × 0.5 leaves 255 × 0.25, about 64. Applying only one of the two groups would give
  // about 128, far outside the tolerance.
  const Rgb quarter = PixelAt(s, 360, 610);
  EXPECT_NEAR(quarter.r, 64, 3) << "opacities multiply through every group";
  EXPECT_EQ(quarter.r, quarter.g);

  // Hierarchy order: a child over its parent, a later root over both.
  EXPECT_EQ(PixelAt(s, 60, 770), (Rgb{255, 0, 0}));
  // On this row Under spans x 20 to 220, Child 120 to 220 and Over 170 to 270. So x = 60 lies in
  // the parent alone, 150 adds the child, and 200 lies in all three, where the later root wins.
  EXPECT_EQ(PixelAt(s, 150, 770), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(s, 200, 770), (Rgb{0, 255, 0}));
}

// Opaque pictures are copied and colour rects filled rather than blended:
// what lies beneath must still show through wherever it should.
TEST_F(RenderTest, TranslucentRectsAndTransparentPartsLetWhatIsBeneathShow) {
  // The circle leaves the corners of its 100×100 picture transparent, so one picture has both
  // opaque and see-through pixels.
  content.Write("art/dot.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                               "<circle cx='50' cy='50' r='40' fill='#00ff00'/></svg>");
  SDL_Surface* s = Render(R"(
    {"name": "Red", "rect": [20, 20, 400, 100], "components": [{"type": "Image", "sprite": "art/red.png"}]},
    {"name": "Veil", "rect": [20, 20, 100, 100], "components": [{"type": "Image", "color": [0, 0, 1, 0.5]}]},
    {"name": "Dot", "rect": [200, 20, 100, 100], "components": [{"type": "Image", "sprite": "art/dot.svg"}]},
    {"name": "Faded", "rect": [320, 20, 100, 100], "components": [{"type": "CanvasGroup", "alpha": 0.5}],
     "children": [{"name": "White", "fill": true, "components": [{"type": "Image", "sprite": "art/white.svg"}]}]}
  )");
  ASSERT_NE(s, nullptr);
  const Rgb veiled = PixelAt(s, 70, 70);
  // Half blue over full red leaves about 128 of each; a filled rect would leave no red.
  EXPECT_NEAR(veiled.r, 128, 3);
  EXPECT_NEAR(veiled.b, 128, 3);
  EXPECT_EQ(PixelAt(s, 250, 70), (Rgb{0, 255, 0}));
  // Three pixels in from the Dot rect's corner is about 66 from the circle's centre, well past its
  // radius of 40.
  EXPECT_EQ(PixelAt(s, 203, 23), (Rgb{255, 0, 0})) << "the dot's transparent corner";
  const Rgb faded = PixelAt(s, 370, 70);
  // White over red at one half: green rises from 0 to about 128, while red is 255 in both layers
  // and must not change. A plain copy would give green 255.
  EXPECT_NEAR(faded.g, 128, 3) << "an opaque picture at half opacity is blended";
  EXPECT_EQ(faded.r, 255);
}

TEST_F(RenderTest, MissingPictureIsAPlaceholderLoggedOnce) {
  // The capture has to exist before Render, since the first draw already meets the missing
  // picture.
  sdl_testing::LogCapture log;
  SDL_Surface* s = Render(R"(
    {"name": "Gone", "rect": [100, 100, 200, 100], "components": [{"type": "Image", "sprite": "art/gone.svg"}]},
    {"name": "Outside", "rect": [100, 300, 200, 100], "components": [{"type": "Image"}]}
  )");
  ASSERT_NE(s, nullptr);
  // The loader refuses such an id in a scene; code can still set one.
  runtime->FindPath("/Outside")->GetComponent<engine::Image>()->sprite.id = "../secret.png";
  // Two more draws, so the counts below show that a repeated draw adds no second message: the
  // first picture is drawn three times, the other id twice.
  offscreen->Render(*runtime);
  offscreen->Render(*runtime);
  for (int y : {150, 350}) {
    // The placeholder has two colours, and the sample may fall on either.
    const Rgb p = PixelAt(s, 200, y);
    EXPECT_TRUE(p == (Rgb{255, 0, 255}) || p == (Rgb{40, 40, 40})) << y;
  }
  EXPECT_EQ(log.Count("art/gone.svg"), 1);
  EXPECT_EQ(log.Count("../secret.png"), 1);
}

TEST_F(RenderTest, EnglishAndJapaneseTextInkInsideTheirRects) {
  SDL_Surface* s = Render(R"(
    {"name": "English", "rect": [20, 100, 680, 100],
     "components": [{"type": "Text", "text": "Hello", "fontSize": 48, "color": [1, 1, 1, 1]}]},
    {"name": "Hiragana1", "rect": [20, 300, 680, 100],
     "components": [{"type": "Text", "text": "こんにちは", "fontSize": 48, "color": [1, 1, 1, 1]}]},
    {"name": "Hiragana2", "rect": [20, 500, 680, 100],
     "components": [{"type": "Text", "text": "さようなら", "font": "japanese", "fontSize": 48, "color": [1, 1, 1, 1]}]},
    {"name": "Hiragana3", "rect": [20, 700, 680, 100],
     "components": [{"type": "Text", "text": "こんにちは", "font": "japanese", "fontSize": 48, "color": [1, 1, 1, 1]}]}
  )");
  ASSERT_NE(s, nullptr);
  for (int top : {100, 300, 500, 700}) {
    // Looks 50 pixels beyond the rect above and below, and across the whole canvas width. A search
    // limited to the rect could not notice glyphs spilling out of it. Adjacent bands meet without
    // overlapping, so each text is judged alone.
    const auto ink = Inked(s, 0, top - 50, 720, 200);
    ASSERT_FALSE(ink.Empty()) << top;
    EXPECT_GE(ink.y0, top) << top;
    EXPECT_LE(ink.y1, top + 100) << top;
  }
  // A font without kana draws the same box for every glyph: two different
  // words of the same length must differ.
  int differing = 0;
  // Hiragana2 and Hiragana3 have the same size, font and x, 200 pixels apart, so each pixel is
  // compared with its counterpart in the other word.
  for (int y = 500; y < 600; ++y)
    for (int x = 20; x < 700; ++x) differing += !(PixelAt(s, x, y) == PixelAt(s, x, y + 200));
  EXPECT_GT(differing, 200);
}

TEST_F(RenderTest, TextAlignsAndWrapsInItsRect) {
  SDL_Surface* s = Render(R"(
    {"name": "UpperLeft", "rect": [40, 40, 640, 200],
     "components": [{"type": "Text", "text": "Key", "alignment": "UpperLeft", "color": [1, 1, 1, 1]}]},
    {"name": "Middle", "rect": [40, 300, 640, 200],
     "components": [{"type": "Text", "text": "Key", "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]},
    {"name": "LowerRight", "rect": [40, 560, 640, 200],
     "components": [{"type": "Text", "text": "Key", "alignment": "LowerRight", "color": [1, 1, 1, 1]}]},
    {"name": "Wrapped", "rect": [40, 820, 200, 400],
     "components": [{"type": "Text", "text": "the small key opens the chest near the entrance", "alignment": "UpperLeft",
                     "color": [1, 1, 1, 1]}]}
  )");
  ASSERT_NE(s, nullptr);
  const auto upperLeft = Inked(s, 40, 40, 640, 200);
  EXPECT_LT(upperLeft.x0 - 40, 8);
  EXPECT_LT(upperLeft.y0 - 40, 16);
  const auto middle = Inked(s, 40, 300, 640, 200);
  // The rect's centre is 40 + 640 / 2 = 360 across and 300 + 200 / 2 = 400 down.
  EXPECT_NEAR((middle.x0 + middle.x1) / 2, 360, 6);
  EXPECT_NEAR((middle.y0 + middle.y1) / 2, 400, 12);
  const auto lowerRight = Inked(s, 40, 560, 640, 200);
  // The right edge is at 40 + 640 = 680 and the bottom at 560 + 200 = 760.
  EXPECT_LT(680 - lowerRight.x1, 8);
  EXPECT_LT(760 - lowerRight.y1, 16);
  // Searches the full canvas width, not just the 200-wide rect, so a line that failed to wrap
  // would show up as ink past x = 240.
  const auto wrapped = Inked(s, 0, 820, 720, 400);
  EXPECT_GE(wrapped.x0, 40);
  EXPECT_LE(wrapped.x1, 240);
  EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * 32) << "wrapped onto several lines";
}

TEST_F(RenderTest, HeadlessScreenshotCommandWritesTheFrameWithoutADisplay) {
  const auto shot = content.path / "shot.png";
  const auto script = content.path / "shots.script";
  // Three commands give three reply lines in the same order: a good path, a missing argument, and
  // a device that can be opened but refuses data as full.
  content.Write("shots.script", "screenshot " + shot.string() + "\nscreenshot\nscreenshot /dev/full\n");
  // The display variables are removed so a desktop session cannot help the run. Only standard
  // output carries the replies; standard error is dropped.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(MOONBAY_BINARY) +
                              " --headless --content " + std::string(MOONBAY_SOURCE_DIR) +
                              "/tests/fixtures/sdl_window --save-dir " + (content.path / "save").string() +
                              " < " + script.string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // Waits for the program to exit, so the PNG is finished before it is loaded below.
  pclose(pipe);
  std::istringstream lines(out);
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_EQ(nlohmann::json::parse(first), (nlohmann::json{{"ok", true}, {"file", shot.string()}}));
  EXPECT_EQ(nlohmann::json::parse(second)["error"], "usage: screenshot FILE");
  EXPECT_EQ(nlohmann::json::parse(third), (nlohmann::json{{"ok", false}, {"error", "cannot write /dev/full: No space left on device"}}))
      << "a write that fails when it is flushed is no screenshot";

  SDL_Surface* png = IMG_Load(shot.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 720);
  EXPECT_EQ(png->h, 1280);
  EXPECT_EQ(PixelAt(png, 200, 1200), (Rgb{0x7a, 0x5c, 0x3e})) << "the floor of the fixture's room";
  // The room is not black, so a pixel of the picture itself serves as the background that the
  // title must differ from.
  EXPECT_FALSE(Inked(png, 40, 60, 640, 120, PixelAt(png, 20, 20)).Empty()) << "the title";
  SDL_FreeSurface(png);
}

}  // namespace
