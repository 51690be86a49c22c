/*
 * Checks the switch between title and game screen and the course of a fade. Fades are stepped
 * frame by frame, and the tests read two things from the overlay: its opacity and whether its
 * image catches taps. The two are separate, since an opaque overlay lets taps through once its
 * fade has ended. Setup stops at the title, so a test that needs the game screen enters it itself.
 */
#include <gtest/gtest.h>

#include "game/navigation/screen_fader.h"
#include "tests/fixtures/game_screen/game_screen_fixture.h"

namespace {

using game_screen_test::GameScreenTest;

class ScreenTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Boot();
  }
  ScreenFader& Fader() { return *ScreenFader::Instance(); }
  engine::CanvasGroup& FadeGroup() { return Get<engine::CanvasGroup>("/Fader"); }
  bool CatchesTaps() { return Get<engine::Image>("/Fader").tapTarget; }
};

TEST_F(ScreenTest, TheSceneStartsOnTheTitleAndTheGameScreenIsPreparedOnEveryEntry) {
  EXPECT_TRUE(At("/Title").ActiveSelf());
  EXPECT_FALSE(At("/Game").ActiveSelf());
  // Added while the game screen is still inactive, so the slot check below covers an item gained
  // before the first entry.
  ItemManager::Instance()->AddItem(ItemTypes::Item002);

  EXPECT_EQ(Tap("/Title/Start"), "/Title/Start");
  EXPECT_FALSE(At("/Title").ActiveSelf());
  EXPECT_TRUE(At("/Game").ActiveSelf());
  EXPECT_EQ(CurrentView(), "Entrance");
  EXPECT_EQ(SlotButton(0).GetItemType(), ItemTypes::Item002);

  // Leaves the screen with the dialog open and the arrows unusable, the state that the next entry
  // has to undo.
  Tap(Slot(0));
  Tap(Slot(0));
  Tap("/Game/UI/LeftArrow");  // unusable while the dialog is open
  ScreenManager::Instance()->ShowTitle();
  EXPECT_TRUE(At("/Title").ActiveSelf());
  EXPECT_FALSE(At("/Game").ActiveSelf());
  EnterGame();
  EXPECT_EQ(SlotButton(0).GetStatus(), ItemButton::ButtonStatus::None);
  EXPECT_FALSE(GameManager::Instance()->ItemDialogObject()->ActiveSelf());
  EXPECT_EQ(Tap("/Game/UI/LeftArrow"), "/Game/UI/LeftArrow") << "entering makes the arrows usable";
  EXPECT_EQ(CurrentView(), "Hall");
}

TEST_F(ScreenTest, AFadeWithTheUnsetDurationTakesHalfASecondAndBlocksTapsMeanwhile) {
  FadeGroup().alpha = 1;
  Fader().FadeIn();
  EXPECT_TRUE(CatchesTaps());
  Frames(1);
  EXPECT_EQ(Tap("/Title/Start"), "") << "the overlay catches the tap";
  EXPECT_TRUE(At("/Title").ActiveSelf());
  Frames(26);  // 28 frames: just short of 0.5 s
  EXPECT_GT(FadeGroup().alpha, 0);
  EXPECT_TRUE(CatchesTaps());
  Frames(2);
  EXPECT_EQ(FadeGroup().alpha, 0);
  EXPECT_FALSE(CatchesTaps());
  EXPECT_EQ(Tap("/Title/Start"), "/Title/Start");
}

TEST_F(ScreenTest, AFadeStartsFromTheCurrentOpacityAndCallsBackBeforeReleasingTaps) {
  FadeGroup().alpha = 0.6f;
  std::vector<bool> catchingAtCallback;
  // Samples the tap blocking at the moment of the call; the single true expected below shows that
  // the callback ran once.
  Fader().FadeOut([&] { catchingAtCallback.push_back(CatchesTaps()); });
  Frames(1);
  EXPECT_GT(FadeGroup().alpha, 0.6f);
  EXPECT_LT(FadeGroup().alpha, 1.0f);
  Frames(30);
  EXPECT_EQ(FadeGroup().alpha, 1.0f);
  EXPECT_EQ(catchingAtCallback, std::vector<bool>{true});
  EXPECT_FALSE(CatchesTaps()) << "opaque, but no longer catching taps";
}

TEST_F(ScreenTest, ANewFadeTakesOverFromOneThatStillRuns) {
  FadeGroup().alpha = 1;
  int firstCalls = 0, secondCalls = 0;
  Fader().FadeIn([&] { ++firstCalls; });
  // Ten frames are well short of the half second, so the first fade is cut off and its callback
  // must stay silent.
  Frames(10);
  Fader().FadeOut([&] { ++secondCalls; });
  Frames(40);
  EXPECT_EQ(FadeGroup().alpha, 1.0f);
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_FALSE(CatchesTaps());
}

}  // namespace
