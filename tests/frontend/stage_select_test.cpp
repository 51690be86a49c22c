/*
 * Checks the stage select screen, the ways a scene change happens with and without a screen fader,
 * the loading scene, and the text effect of the clear dialog. A stage's mark depends on a value
 * saved under its title, so a test saves one, relaunches and boots again to see it. The timed
 * tests step by frames or seconds and rely on the lengths of the fade and of the effect's actions.
 */
#include <gtest/gtest.h>

#include "engine/text_fx/text_effect.h"
#include "game/navigation/screen_fader.h"
#include "tests/fixtures/front_end/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;

class StageSelectTest : public FrontEndTest {
 protected:
  // Stages are numbered from 1 in the object paths, not from 0.
  std::string Mark(int stage) { return Get<engine::Image>("/Stage" + std::to_string(stage) + "/Mark").sprite.id; }
};

TEST_F(StageSelectTest, TheMarkIsReadUnderTheTitlesExactText) {
  ASSERT_TRUE(runtime->Boot(kStageSelectScene));
  Frames(1);
  EXPECT_EQ(Mark(1), "art/ui/check_off.svg") << "not cleared yet";

  // The key is the title itself, so only a stage whose title matches it character for character
  // gets the tick.
  EasySaveManager::Save("Moonbay", true, "Collection");
  Relaunch();
  ASSERT_TRUE(runtime->Boot(kStageSelectScene));
  Frames(1);
  EXPECT_EQ(Mark(1), "art/ui/check_on.svg");
  EXPECT_EQ(Mark(2), "art/ui/check_off.svg") << "\"moonbay\" differs in case";
  EXPECT_EQ(Mark(3), "art/ui/check_off.svg") << "\"Moonbay \" differs by a space";
  EXPECT_EQ(Mark(4), "art/ui/unset.svg") << "no title: the picture stays as the scene set it";
  for (int stage = 1; stage <= 4; ++stage)
    EXPECT_FALSE(At("/Stage" + std::to_string(stage) + "/Select").ActiveSelf()) << stage;
}

TEST_F(StageSelectTest, WithoutAFaderAPressLoadsTheStageAtOnce) {
  ASSERT_TRUE(runtime->Boot(kStageSelectScene));
  Frames(1);
  // Guards the premise: this scene booted by itself brings no fader, so the tap must change the
  // scene without any time passing.
  ASSERT_FALSE(ScreenFader::Exists());
  TapAway("/Stage1/Open");
  EXPECT_EQ(runtime->ActiveSceneIndex(), kGameScene);
}

TEST_F(StageSelectTest, WithAFaderThePressCoversTheScreenBeforeTheStageLoads) {
  Boot(kGameScene);  // its fader lives on across loads
  runtime->LoadScene(kStageSelectScene);
  Frames(1);
  ASSERT_EQ(runtime->ActiveSceneIndex(), kStageSelectScene);
  ASSERT_TRUE(ScreenFader::Exists());
  Seconds(0.6);  // the stage select fades in
  // The fade-in has to be over first, or the alpha above 0 checked after the tap could be left
  // from it.
  auto& group = Get<engine::CanvasGroup>("/Fader");
  EXPECT_EQ(group.alpha, 0);

  Tap("/Stage1/Open");
  // The load comes between 0.3 and 0.6 seconds after the tap: at the first check the cover is
  // still growing over the old scene.
  Seconds(0.3);
  EXPECT_EQ(runtime->ActiveSceneIndex(), kStageSelectScene);
  EXPECT_GT(group.alpha, 0);
  Seconds(0.3);
  EXPECT_EQ(runtime->ActiveSceneIndex(), kGameScene);
}

TEST_F(StageSelectTest, TheLoadingSceneLoadsSceneOneByDefault) {
  ASSERT_TRUE(runtime->Boot(kLoadingScene));
  Frames(5);
  EXPECT_EQ(runtime->ActiveSceneIndex(), kGameScene);
  EXPECT_EQ(runtime->FindPath("/Loading"), nullptr);
}

TEST_F(StageSelectTest, TheClearDialogReplaysItsTextFromTheFirstAction) {
  Boot();
  Tap("/Title/Continue");
  auto& title = Get<engine::TextEffect>("/Game/ClearDialog/Title");
  auto& label = Get<engine::Text>("/Game/ClearDialog/Title");
  engine::GameObject& dialog = At("/Game/ClearDialog");
  // Showing the dialog starts the effect within this call; the checks below run before any frame
  // has passed.
  dialog.SetActive(true);
  EXPECT_EQ(title.CurrentAction(), 0);
  EXPECT_EQ(label.color.a, 0) << "the first action applies at once";
  Seconds(0.6);
  EXPECT_EQ(title.CurrentAction(), 1);

  // Hidden in the middle of action 1, so the next showing proves a restart from action 0 and not a
  // resume.
  dialog.SetActive(false);
  EXPECT_EQ(label.color.a, 1) << "leaving restores the resting look";
  dialog.SetActive(true);
  EXPECT_EQ(title.CurrentAction(), 0);
  EXPECT_EQ(label.color.a, 0);
  // One second into the replay the effect is in action 2; at 1.5 seconds it has ended, with alpha
  // and scale exactly back at 1.
  Seconds(1.0);
  EXPECT_EQ(title.CurrentAction(), 2);
  EXPECT_LT(At("/Game/ClearDialog/Title").transform().localScale.x, 1.5f);
  Seconds(0.5);
  EXPECT_FALSE(title.IsPlaying());
  EXPECT_EQ(label.color.a, 1);
  EXPECT_EQ(At("/Game/ClearDialog/Title").transform().localScale, (engine::Vec3{1, 1, 1}));
}

}  // namespace
