#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "app/app.h"
#include "backends/sdl/desktop_game.h"
#include "backends/sdl/letterbox.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

TEST(LetterboxTest, MapsWindowPixelsToTheCanvasAndNothingInTheBars) {
  struct Case {
    int w, h;
    engine::Vec2 output;
    std::optional<engine::Vec2> canvas;
  };
  const Case cases[] = {
      {720, 1280, {10, 20}, engine::Vec2{10, 20}},
      {1440, 2560, {720, 1280}, engine::Vec2{360, 640}},
      {1000, 1000, {500, 500}, engine::Vec2{360, 640}},  // bars left and right
      {1000, 1000, {200, 500}, std::nullopt},
      {1000, 1000, {790, 500}, std::nullopt},
      {720, 2000, {360, 200}, std::nullopt},  // bars above and below
      {720, 2000, {360, 1000}, engine::Vec2{360, 640}},
      {0, 0, {0, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto mapped = sdl::Letterbox::Fit(c.w, c.h).ToCanvas(c.output);
    ASSERT_EQ(mapped.has_value(), c.canvas.has_value()) << c.w << "x" << c.h << " at " << c.output.x << "," << c.output.y;
    if (mapped) {
      EXPECT_NEAR(mapped->x, c.canvas->x, 0.01);
      EXPECT_NEAR(mapped->y, c.canvas->y, 0.01);
    }
  }
}

// The desktop game in a window of the dummy video driver, driven by SDL events.
class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_AUDIODRIVER", "dummy");
    content.Write("scenes.json", R"({"scenes": ["scenes/input.json"]})");
    content.Write("scenes/input.json", R"({"name": "input", "objects": [
      {"name": "Whole", "components": [{"type": "Image", "color": [0.2, 0.2, 0.2, 1]}, {"type": "Button"}],
       "children": [{"name": "Small", "rect": [100, 100, 100, 100],
                     "components": [{"type": "Image"}, {"type": "Button"}]}]}]})");
    sdl::DesktopSettings settings;
    settings.contentDir = content.path;
    settings.saveDir = content.path / "save";
    settings.windowWidth = 1000;
    settings.windowHeight = 1000;
    game = std::make_unique<sdl::DesktopGame>(app::Types(), settings);
    const engine::ErrorOr<void> started = game->Start();
    ASSERT_FALSE(started.IsError()) << started.ErrorText();
  }

  // The name of the clicked button's object, "" for a tap on nothing, or
  // "no tap" when the click did not become a tap at all.
  std::string Click(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(game->Window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
    return Outcome();
  }
  std::string Touch(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
    return Outcome();
  }
  // One turn of the loop a frame later than the last.
  bool Frame() {
    now += 1.0 / 60;
    return game->Iterate(now);
  }
  std::string Outcome() {
    const auto frames = game->GetRuntime().Time().frameCount;
    EXPECT_TRUE(Frame());
    // Without input nothing here is due: the loop does not step at all.
    const auto& taps = game->GetRuntime().LastFrameTaps();
    if (game->GetRuntime().Time().frameCount == frames || taps.empty()) return "no tap";
    const std::string& path = taps.front().clickedPath;
    return path.substr(path.rfind('/') + 1);
  }
  void Resize(int w, int h) {
    SDL_SetWindowSize(game->Window(), w, h);
    Frame();
  }

  sdl_testing::EnvGuard env;
  testing_support::TempDir content;
  std::unique_ptr<sdl::DesktopGame> game;
  double now = 0;
};

TEST_F(DesktopInputTest, ClicksAndTouchesTapTheCanvasPointUnderThemAndNothingInTheBars) {
  // 1000x1000: the canvas is 562.5 wide from x = 218.75, at 0.78125 px per point.
  EXPECT_EQ(Click(100, 500), "no tap");
  EXPECT_EQ(Click(900, 500), "no tap");
  EXPECT_EQ(Click(500, 500), "Whole");
  EXPECT_EQ(Click(336, 117), "Small");
  EXPECT_EQ(Touch(0.5f, 0.5f), "Whole");
  EXPECT_EQ(Touch(0.05f, 0.5f), "no tap");

  // Wider: 0.625 px per point, the canvas from x = 475.
  Resize(1400, 800);
  EXPECT_EQ(Click(569, 94), "Small");
  EXPECT_EQ(Click(336, 117), "no tap");
  // Taller: bars above and below, the canvas from y = 166.67.
  Resize(600, 1400);
  EXPECT_EQ(Click(300, 100), "no tap");
  EXPECT_EQ(Click(125, 292), "Small");
}

TEST_F(DesktopInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  // Whether the next turn of the loop stepped the game with the back key down.
  auto backInNextFrame = [&](SDL_Event e) {
    SDL_PushEvent(&e);
    const auto frames = game->GetRuntime().Time().frameCount;
    EXPECT_TRUE(Frame());
    return game->GetRuntime().Time().frameCount != frames && game->GetRuntime().GetInput().BackKeyDown();
  };
  for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    EXPECT_TRUE(backInNextFrame(e)) << key;
    e.key.repeat = 1;  // held down: no new press
    EXPECT_FALSE(backInNextFrame(e)) << key;
  }
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.scancode = SDL_SCANCODE_SPACE;
  EXPECT_FALSE(backInNextFrame(other));
}

TEST_F(DesktopInputTest, AskingThePlatformToQuitEndsTheGame) {
  game->Platform().Quit();
  EXPECT_FALSE(Frame());
}

// The program a player starts: it opens its window, draws, and ends cleanly
// when the system asks it to.
TEST(DesktopProgramTest, StartsOnTheFirstSceneAndStopsCleanlyOnTerminate) {
  testing_support::TempDir dir;
  const std::string run = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM 2 " +
                          std::string(MOONBAY_BINARY) + " --save-dir " + (dir.path / "save").string() + " --content ";
  const int ok = std::system((run + MOONBAY_SOURCE_DIR "/tests/fixtures/sdl_window 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(ok));
  EXPECT_EQ(WEXITSTATUS(ok), 0);
  const int bad = std::system((run + (dir.path / "nothing").string() + " 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(bad));
  EXPECT_EQ(WEXITSTATUS(bad), 1) << "no scene list: a one-line error, not a window";

  dir.Write("a file", "x");
  const int unkept = std::system(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM 2 " +
                                  std::string(MOONBAY_BINARY) + " --save-dir '" + (dir.path / "a file" / "save").string() +
                                  "' --content " MOONBAY_SOURCE_DIR "/tests/fixtures/sdl_window 2>/dev/null")
                                     .c_str());
  ASSERT_TRUE(WIFEXITED(unkept));
  EXPECT_EQ(WEXITSTATUS(unkept), 3) << "a game that ends with the progress not kept says so in its status";
}

// Where SDL finds no windowing system it would open its window on a driver that draws nowhere, and
// the game would run unseen until killed.
TEST(DesktopProgramTest, WithoutADisplayItSaysSoAndExitsInsteadOfPlayingUnseen) {
  testing_support::TempDir dir;
  const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                          "timeout --preserve-status -s KILL 20 " + std::string(MOONBAY_BINARY) + " --save-dir " +
                          (dir.path / "save").string() + " --content " MOONBAY_SOURCE_DIR "/tests/fixtures/sdl_window 2>&1";
  FILE* pipe = popen(run.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("moonbay: no display"), std::string::npos) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

}  // namespace
