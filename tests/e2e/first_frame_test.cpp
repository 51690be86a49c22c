// Whichever scene the game starts on, its fader is opaque on the first frame
// and a tap then reaches nothing it covers; once faded in, the tap lands.
#include <gtest/gtest.h>

#include "app/app.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/run_program.h"

namespace {

TEST(FirstFrame, ATapOnAnySceneStartsFirstFrameNeverReachesWhatTheFaderCovers) {
  struct Case {
    int scene;
    std::string button;
    std::string screenAfter;  // the `state` screen once the tap lands
  };
  for (const Case& c : std::vector<Case>{{1, "/Stage1", ""}, {2, "/Title/Start", "game"}}) {
    SCOPED_TRACE("--scene " + std::to_string(c.scene));
    testing_support::TempDir saves;
    headless::HeadlessSettings settings;
    settings.contentDir = testing_support::SourcePath("content");
    settings.saveDir = saves.path;
    settings.startScene = c.scene;
    headless::HeadlessGame game(app::Types(), settings);
    const engine::ErrorOr<void> started = game.Start();
    ASSERT_FALSE(started.IsError()) << started.ErrorText();
    headless::Automation automation(game);
    app::InstallGameAutomation(automation);
    EXPECT_EQ(automation.Execute("tap " + c.button)["hit"], nullptr) << "the first frame's tap";
    game.StepFrames(60);
    EXPECT_EQ(automation.Execute("tap " + c.button)["hit"], c.button) << "after the fade";
    if (!c.screenAfter.empty()) {
      EXPECT_EQ(automation.State()["screen"], c.screenAfter);
    }
  }
}

}  // namespace
