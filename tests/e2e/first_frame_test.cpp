// Whichever scene the game starts on, its fader is opaque on the first frame
// and a tap then reaches nothing it covers; once faded in, the tap lands.
#include <gtest/gtest.h>

#include "app/app.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "engine/save/save_codec.h"
#include "engine/ui/ui.h"
#include "game/services/save_notice.h"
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

// The loading screen's first frame reads no save: the store opens as the
// second frame begins, before the stage select reads the cleared mark from
// it. A store that cannot open says so from then on, and not before.
TEST(FirstFrame, TheLoadingScreensFirstFrameReadsNoSaveAndTheStageSelectReadsTheSavedMark) {
  testing_support::TempDir work;
  work.Write("a file", "x");
  {
    const auto kept = engine::SaveStore::Open(work.path / "saves", "moonbay.db");
    ASSERT_NE(kept, nullptr);
    kept->Write("Collection", "Moonbay", engine::SaveCodec<bool>::Tag(), engine::SaveCodec<bool>::Encode(true));
  }
  const struct {
    const char* name;
    std::filesystem::path saves;
    std::string mark;
    std::string notice;
  } cases[] = {
      {"a save with the stage cleared", work.path / "saves", "art/ui/mark_cleared.svg", ""},
      {"a save folder that cannot be made", work.path / "a file" / "saves", "art/ui/mark_uncleared.svg",
       "Progress is not being saved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    headless::HeadlessSettings settings;
    settings.contentDir = testing_support::SourcePath("content");
    settings.saveDir = c.saves;
    headless::HeadlessGame game(app::Types(), settings);
    game.OnBoot([](engine::Runtime& runtime) { SaveNotice::Install(runtime); });
    ASSERT_FALSE(game.Start().IsError());
    engine::Runtime& runtime = game.GetRuntime();
    game.StepFrames(1);
    EXPECT_TRUE(runtime.SaveStoreWaiting()) << "the first frame asked nothing of the save";
    EXPECT_EQ(runtime.FindObjectOfType<SaveNotice>()->ShownText(), "") << "nothing is lost before the store opens";
    game.StepFrames(1);
    EXPECT_FALSE(runtime.SaveStoreWaiting());
    game.StepFrames(90);
    ASSERT_EQ(runtime.ActiveSceneIndex(), 1) << "the stage select";
    EXPECT_EQ(runtime.FindPath("/Stage1/Mark")->GetComponent<engine::Image>()->sprite.id,
              c.mark);
    EXPECT_EQ(runtime.FindObjectOfType<SaveNotice>()->ShownText(), c.notice);
  }
}

}  // namespace
