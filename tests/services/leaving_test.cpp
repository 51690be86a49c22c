/*
 * Checks the ways out of the game screen and out of the program. The back key and the home button
 * both go through an interstitial: the title appears when the service calls back, at once if
 * nothing is loaded, or in the next frame if the advertisement opens or fails to show. On the
 * title, the back key asks the platform to quit on Android alone.
 */
#include <gtest/gtest.h>

#include "game/navigation/game_manager.h"
#include "tests/fixtures/front_end/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;
using LoadAnswer = headless::ScriptedAdSdk::LoadAnswer;

class LeavingTest : public FrontEndTest {
 protected:
  void AnswerLoads(LoadAnswer answer) {
    // Captured by value, because ads keeps the function and runs it after this call has returned.
    ads.answer = [answer](engine::AdKind) { return answer; };
  }
  void EnterGame() {
    Tap("/Title/Continue");
    ASSERT_EQ(Screen(), "game");
  }
};

TEST_F(LeavingTest, TheBackKeyOnTheTitleEndsTheProgramOnlyOnAndroid) {
  for (const auto& [kind, quits] : std::vector<std::pair<engine::PlatformKind, bool>>{
           {engine::PlatformKind::Android, true},
           {engine::PlatformKind::IPhone, false},
           {engine::PlatformKind::Desktop, false}}) {
    platform.kind = kind;
    // The platform object outlives the relaunch, so the quit request of the Android pass would
    // otherwise still be set in the iPhone pass.
    platform.quitRequested = false;
    Relaunch();
    Boot();
    Tap("/Title/Options");  // whatever dialog of the title is open
    Back();
    EXPECT_EQ(platform.quitRequested, quits) << engine::PlatformKindName(kind);
    EXPECT_EQ(Screen(), "title");
  }
}

TEST_F(LeavingTest, WithNoInterstitialReadyBackAndHomeShowTheTitleWithinTheFrame) {
  AnswerLoads(LoadAnswer::Hold);
  Boot();
  EnterGame();
  Back();
  EXPECT_EQ(Screen(), "title");
  EXPECT_FALSE(platform.quitRequested);
  EnterGame();
  Tap("/Game/UI/Home");
  EXPECT_EQ(Screen(), "title");
  EXPECT_EQ(ads.Count("ShowInterstitial"), 0);
}

TEST_F(LeavingTest, AnOpeningInterstitialShowsTheTitleBehindItAndItsClosingLoadsTheNext) {
  for (const bool homeButton : {true, false}) {
    Relaunch();
    // Each pass counts from zero, so the two loads expected below are the first one and the one
    // after the closing.
    ads.calls.clear();
    Boot();
    EnterGame();
    if (homeButton)
      Tap("/Game/UI/Home");
    else
      Back();
    EXPECT_TRUE(ads.CurrentStatus().interstitialShown);
    EXPECT_EQ(Screen(), "game") << "the title waits for the opening";
    Frames(1);
    EXPECT_EQ(Screen(), "title") << (homeButton ? "home" : "back");
    ads.Close();
    Frames(2);
    EXPECT_EQ(ads.Count("LoadInterstitial"), 2);
    EXPECT_TRUE(ads.CurrentStatus().interstitialLoaded);
  }
}

TEST_F(LeavingTest, TheBackKeyLeavesThroughTheAdvertisementDuringAnAnimation) {
  Boot();
  EnterGame();
  Tap("/Game/Rooms/Entrance/Clock");
  // The clock's animation holds the lock, which must not hold up the back key.
  ASSERT_TRUE(GameManager::Instance()->IsLocked());
  Back();
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
  Frames(1);
  EXPECT_EQ(Screen(), "title");
}

TEST_F(LeavingTest, AnInterstitialThatFailsToShowStillLeadsToTheTitle) {
  Boot();
  EnterGame();
  ads.FailShow();
  Tap("/Game/UI/Home");
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
  Frames(1);
  EXPECT_EQ(Screen(), "title");
}

}  // namespace
