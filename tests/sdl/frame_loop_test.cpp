#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/app.h"
#include "backends/sdl/desktop_game.h"
#include "engine/ui/ui.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using sdl_testing::Rgb;

constexpr double kFrame = 1.0 / 60;

// The desktop game's loop in a window of the dummy video driver, turned by
// the test on a clock of its own: a turn is one display frame of 60 Hz.
class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_AUDIODRIVER", "dummy");
    env.Set("SDL_RENDER_DRIVER", "software");
    content.Write("art/red.svg", sdl_testing::SolidSvg(72, 128, sdl_testing::Hex({255, 0, 0})));
    content.Write("art/blue.svg", sdl_testing::SolidSvg(72, 128, sdl_testing::Hex({0, 0, 255})));
    content.Write("scenes.json", R"({"scenes": ["scenes/still.json", "scenes/covered.json"]})");
    // A full-screen picture under a group, and a square that pops in (a
    // text effect on its transform) when tapped.
    content.Write("scenes/still.json", R"({"name": "still", "objects": [
      {"name": "View", "components": [{"type": "CanvasGroup"}],
       "children": [{"name": "Picture", "fill": true, "components": [{"type": "Image", "sprite": "art/red.svg"}]}]},
      {"name": "Square", "rect": [260, 540, 200, 200],
       "components": [{"type": "Image", "color": [0, 1, 0, 1]},
                      {"type": "TextEffect", "actions": [{"Kind": "PopIn", "Duration": 0.5}]},
                      {"type": "Button", "onClick": [{"target": "/Square", "method": "Play", "type": "TextEffect"}]}]}]})");
    // A picture under a cover that fades away.
    content.Write("scenes/covered.json", R"({"name": "covered", "objects": [
      {"name": "Picture", "fill": true, "components": [{"type": "Image", "sprite": "art/blue.svg"}]},
      {"name": "Cover", "fill": true, "components": [{"type": "CanvasGroup"}, {"type": "Image", "color": [0, 0, 0, 1]}]}]})");
    sdl::DesktopSettings settings;
    settings.contentDir = content.path;
    settings.saveDir = content.path / "save";
    settings.windowWidth = 360;
    settings.windowHeight = 640;
    settings.net = engine::Reachability::ViaLocalAreaNetwork;
    game = std::make_unique<sdl::DesktopGame>(app::Types(), settings);
    const engine::ErrorOr<void> started = game->Start();
    ASSERT_FALSE(started.IsError()) << started.ErrorText();
    Turns(10);  // the first frame, drawn complete
  }

  // Turns the loop `n` display frames on; the frames it presented meanwhile.
  std::uint64_t Turns(int n) {
    const auto before = game->PresentedFrames();
    for (int i = 0; i < n; ++i) {
      now += kFrame;
      EXPECT_TRUE(game->Iterate(now));
    }
    return game->PresentedFrames() - before;
  }
  std::uint64_t Steps() const { return game->GetRuntime().Time().frameCount; }
  void TapCanvas(float x, float y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(game->Window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(x / 2);
      e.button.y = static_cast<int>(y / 2);
      SDL_PushEvent(&e);
    }
  }
  Rgb ShownAt(float x, float y) {
    SDL_Renderer* renderer = SDL_GetRenderer(game->Window());
    Uint8 pixel[4] = {};
    const SDL_Rect at{static_cast<int>(x / 2), static_cast<int>(y / 2), 1, 1};
    SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    return {pixel[0], pixel[1], pixel[2]};
  }
  engine::CanvasGroup& ViewGroup() { return *game->GetRuntime().FindPath("/View")->GetComponent<engine::CanvasGroup>(); }

  sdl_testing::EnvGuard env;
  testing_support::TempDir content;
  std::unique_ptr<sdl::DesktopGame> game;
  double now = 0;
};

TEST_F(FrameLoopTest, AStillViewPresentsNothingUntilATapChangesItAndTheEffectPresentsEveryFrame) {
  const auto steps = Steps();
  EXPECT_EQ(Turns(60), 0u) << "a second of a still view";
  EXPECT_EQ(Steps(), steps) << "and no step either: nothing is due";
  EXPECT_EQ(game->NextWake(), std::nullopt) << "only input can change it";

  TapCanvas(360, 640);
  EXPECT_EQ(Turns(1), 1u) << "the tap starts the pop-in";
  // The pop-in takes 0.5 s: a new picture every frame until it ends.
  EXPECT_GE(Turns(29), 28u);
  Turns(3);
  EXPECT_EQ(Turns(60), 0u) << "still again";
  EXPECT_EQ(ShownAt(360, 640), (Rgb{0, 255, 0}));

  TapCanvas(20, 20);  // on the picture, which does nothing
  EXPECT_EQ(Turns(1), 0u) << "a tap that changes nothing presents nothing";
}

// Turns that come late, by part of a frame or by frames, do not move the
// frames after them: steps stay on the display's 60 Hz.
TEST_F(FrameLoopTest, WhileSomethingMovesTheStepsKeepToTheDisplaysFrames) {
  TapCanvas(360, 640);  // the pop-in: 0.5 s of frames
  Turns(1);
  const double first = now;
  struct Late {
    double by;   // frames after the last turn
    int frame;   // the display frame of the next step, counted from the first
  };
  for (const Late late : {Late{1.4, 2}, Late{0.7, 3}, Late{3.2, 6}}) {
    now += late.by * kFrame;
    EXPECT_TRUE(game->Iterate(now));
    ASSERT_TRUE(game->NextWake());
    EXPECT_NEAR(*game->NextWake(), first + late.frame * kFrame, 1e-9) << late.by << " frames late";
  }
}

engine::Routine ChangePictureLater(engine::Ref<engine::Image> image, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (engine::Image* i = image.Get()) i->sprite = {"art/blue.svg"};
}

// The picture changes in a step that a timer brings; drawn before its decode
// has finished, the view keeps the old picture, and once the decode is in,
// the new one is presented without another step.
TEST_F(FrameLoopTest, AWaitWakesTheLoopAndAPictureThatFinishesDecodingIsPresented) {
  engine::GameObject& picture = *game->GetRuntime().FindPath("/View/Picture");
  const double started = game->GetRuntime().Time().time;  // the test's clock and the game's agree
  picture.StartRoutine(ChangePictureLater(engine::Ref<engine::Image>(picture.GetComponent<engine::Image>()), 2));
  TapCanvas(20, 20);  // a step, as if the tap had started the routine
  Turns(1);
  ASSERT_TRUE(game->NextWake()) << "the wait is a timer of the loop";
  EXPECT_NEAR(*game->NextWake(), started + 2, 0.02);

  const auto steps = Steps();
  EXPECT_EQ(Turns(100), 0u);
  EXPECT_LE(Steps() - steps, 1u) << "the loop sleeps through the wait";
  // The driver's sleep: to the wake-up time, then a turn.
  now = *game->NextWake() - kFrame;
  Turns(1);
  EXPECT_EQ(game->GetRuntime().FindPath("/View/Picture")->GetComponent<engine::Image>()->sprite.id, "art/blue.svg");
  EXPECT_NEAR(game->GetRuntime().Time().time, now, 0.01) << "game time kept up with the sleep";
  EXPECT_EQ(game->Renderer().PendingPictures(), 1) << "drawn before the new picture was decoded";

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!game->Renderer().PicturesArrived() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const auto stepsBefore = Steps();
  EXPECT_EQ(Turns(1), 1u) << "the decoded picture is presented";
  EXPECT_EQ(Steps(), stepsBefore);
  EXPECT_EQ(ShownAt(100, 100), (Rgb{0, 0, 255}));
  EXPECT_EQ(Turns(30), 0u);
}

void FadeOut(engine::Ref<engine::CanvasGroup> group) {
  engine::Runtime::Current().Tweens().Start({.target = group,
                                             .get = [group] { return group ? group->alpha : 0.0f; },
                                             .set = [group](float a) { if (group) group->alpha = a; },
                                             .to = 0,
                                             .duration = 0.5f,
                                             .ease = engine::Ease::Linear});
}

// A fade that a timer starts presents every frame of its whole duration: the
// quiet time before it does not count as time of the fade.
engine::Routine FadeLater(engine::Ref<engine::CanvasGroup> group, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  FadeOut(group);
}

TEST_F(FrameLoopTest, AFadeAfterASleepPresentsEveryFrameOfItsFullTime) {
  game->GetRuntime().FindPath("/View")->StartRoutine(FadeLater(engine::Ref<engine::CanvasGroup>(&ViewGroup()), 3));
  TapCanvas(20, 20);  // a step, as if the tap had started the routine
  Turns(1);
  ASSERT_TRUE(game->NextWake());
  now = *game->NextWake() - kFrame;
  EXPECT_EQ(Turns(1), 1u);
  EXPECT_GT(ViewGroup().alpha, 0.9f) << "the fade's first frame, not its end";
  EXPECT_EQ(Turns(28), 28u) << "a new picture every frame";
  EXPECT_GT(ViewGroup().alpha, 0.0f);
  Turns(1);
  EXPECT_EQ(ViewGroup().alpha, 0.0f) << "0.5 s at 60 Hz";
  EXPECT_EQ(ShownAt(20, 20), (Rgb{0, 0, 0})) << "faded out";
  EXPECT_EQ(Turns(60), 0u) << "settled";
}

// A new scene's first frame waits for its pictures, and the next turn comes
// that much later; the player saw nothing move meanwhile, so a fade that
// starts with the scene shows from its first frame on.
TEST_F(FrameLoopTest, AFadeThatStartsWithANewSceneIsSeenFromItsBeginning) {
  game->GetRuntime().LoadScene(1);
  EXPECT_EQ(Turns(1), 1u) << "the new scene's loading frame";
  auto& cover = *game->GetRuntime().FindPath("/Cover")->GetComponent<engine::CanvasGroup>();
  FadeOut(engine::Ref<engine::CanvasGroup>(&cover));  // as the scene's controller does when it starts
  now += 0.08;                                         // the wait for the pictures
  EXPECT_EQ(Turns(1), 1u);
  EXPECT_NEAR(cover.alpha, 1 - 1.0f / 30, 0.01f) << "one frame into the fade";
  EXPECT_EQ(Turns(29), 29u) << "and every frame of the rest";
  EXPECT_EQ(ShownAt(100, 100), (Rgb{0, 0, 255}));
}

// A frame animation as the game plays one: pictures each held for a while
// (here the view's picture, then none).
engine::Routine TwoPictures(engine::Ref<engine::Image> image) {
  const engine::Runtime::EveryFrameHold moving(engine::Runtime::Current());
  co_await engine::WaitForSeconds{0.25f};
  if (engine::Image* i = image.Get()) i->sprite = {};
  co_await engine::WaitForSeconds{0.25f};
}

TEST_F(FrameLoopTest, AFrameAnimationPresentsEveryDisplayFrameUntilItEnds) {
  TapCanvas(20, 20);  // a step, so that the game's clock is the test's
  Turns(1);
  engine::GameObject& picture = *game->GetRuntime().FindPath("/View/Picture");
  picture.StartRoutine(TwoPictures(engine::Ref<engine::Image>(picture.GetComponent<engine::Image>())));
  EXPECT_EQ(Turns(14), 14u) << "the first picture, held";
  EXPECT_EQ(ShownAt(100, 100), (Rgb{255, 0, 0}));
  EXPECT_EQ(Turns(2), 2u);
  EXPECT_NE(ShownAt(100, 100), (Rgb{255, 0, 0})) << "the second, on its frame";
  // The step that ends it changes nothing on screen.
  for (int turn = 0; turn < 20 && game->GetRuntime().EveryFrameHeld(); ++turn) {
    const auto presented = Turns(1);
    EXPECT_EQ(presented, game->GetRuntime().EveryFrameHeld() ? 1u : 0u);
  }
  EXPECT_FALSE(game->GetRuntime().EveryFrameHeld()) << "the animation ended after its 0.5 s";
  EXPECT_EQ(Turns(60), 0u) << "still again";
  EXPECT_EQ(game->NextWake(), std::nullopt);
}

// Work posted from another thread wakes a loop that would sleep until input,
// and is done on the next frame.
TEST_F(FrameLoopTest, WorkPostedFromAnotherThreadWakesTheSleepingLoop) {
  ASSERT_EQ(game->NextWake(), std::nullopt);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  engine::Runtime& runtime = game->GetRuntime();
  std::thread([&runtime] { runtime.Post([&runtime] { runtime.FindPath("/Square")->SetActive(false); }); }).join();
  EXPECT_TRUE(SDL_HasEvents(SDL_USEREVENT, SDL_LASTEVENT)) << "an event ends SDL's wait";
  ASSERT_TRUE(game->NextWake()) << "and the loop does not sleep again before the work";
  EXPECT_LE(*game->NextWake(), now + kFrame);
  EXPECT_EQ(Turns(1), 1u);
  EXPECT_EQ(ShownAt(360, 640), (Rgb{255, 0, 0})) << "the square is gone";
}

TEST_F(FrameLoopTest, ExposingTheWindowPresentsTheSamePictureAgain) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = SDL_GetWindowID(game->Window());
  SDL_PushEvent(&e);
  EXPECT_EQ(Turns(1), 1u);
  EXPECT_EQ(Turns(10), 0u);
}

}  // namespace
