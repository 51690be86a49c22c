/*
 * Runs the desktop game on SDL's dummy drivers until its banner object exists, then compares
 * canvas rectangles. RectOf turns an object's transform into a vertical extent, and the test holds
 * each active button with an image against the banner's. Layout is read only after the banner has
 * appeared.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "backends/sdl/desktop_game.h"
#include "engine/ui/ui.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

struct CanvasRect {
  float top, bottom;
};

CanvasRect RectOf(const engine::GameObject& o) {
  const engine::Affine2 toCanvas = o.transform().LocalToCanvas();
  const engine::Vec2 half = o.transform().size * 0.5f;
  // The inverted start values let the first corner replace both. A height of 100 centred on canvas
  // y 1200 gives top 1150, bottom 1250.
  CanvasRect r{1e9f, -1e9f};
  for (const engine::Vec2 corner : {engine::Vec2{-half.x, -half.y}, engine::Vec2{half.x, half.y}}) {
    const float y = toCanvas.Apply(corner).y;
    r.top = std::min(r.top, y);
    r.bottom = std::max(r.bottom, y);
  }
  return r;
}

// The desktop game's title with the banner of its simulated advertisement
// SDK: the banner that is really drawn, not a figure for it.
TEST(BannerLayout, TheDesktopTitlesButtonsStayClearOfTheShownBanner) {
  sdl_testing::EnvGuard env;
  env.Set("SDL_VIDEODRIVER", "dummy");
  env.Set("SDL_AUDIODRIVER", "dummy");
  testing_support::TempDir saves;
  sdl::DesktopSettings settings;
  settings.contentDir = MOONBAY_SOURCE_DIR "/content";
  settings.saveDir = saves.path;
  settings.startScene = 2;
  settings.windowWidth = 720;
  settings.windowHeight = 1280;
  sdl::DesktopGame game(app::Types(), settings);
  const engine::ErrorOr<void> started = game.Start();
  ASSERT_FALSE(started.IsError()) << started.ErrorText();
  engine::GameObject* banner = nullptr;
  double now = 0;
  // At most 600 turns, ten seconds on the test's own clock, so a banner that never comes fails
  // below instead of hanging.
  for (int frame = 0; frame < 600 && !banner; ++frame) {
    ASSERT_TRUE(game.Iterate(now += 1.0 / 60));
    banner = game.GetRuntime().FindPath("/TestBanner");
  }
  ASSERT_NE(banner, nullptr) << "the banner loads";
  const CanvasRect strip = RectOf(*banner);
  int buttons = 0;
  game.GetRuntime().ForEachObject([&](engine::GameObject& o) {
    if (!o.ActiveInHierarchy() || !o.GetComponent<engine::Button>() || !o.GetComponent<engine::Image>()) return;
    ++buttons;
    // Canvas y grows downwards; touching edges still pass.
    EXPECT_LE(RectOf(o).bottom, strip.top) << o.Path();
  });
  // Without this count, a scene with no matching buttons would pass unchecked.
  EXPECT_GE(buttons, 5) << "Start, Continue, Options, Stages and the sound switch";
}

}  // namespace
