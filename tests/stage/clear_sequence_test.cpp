/*
 * Solves the last puzzle and checks what that leaves behind: the saved mark, the clear dialog and
 * the stage select picture. A tap on the check button locks the input, and within the second that
 * the tests wait the dialog is up and the lock is gone. A probe on the dialog records whether the
 * mark was already saved at the moment of showing, which proves the order and not just the end
 * state.
 */
#include <gtest/gtest.h>

#include "tests/stage/stage_test_support.h"

namespace {

using stage_testing::MarkProbe;
using stage_testing::StageTest;

class ClearSequenceTest : public StageTest {
 protected:
  void StartWithProbe() {
    StartGame();
    At("/Game/ClearDialog").AddComponent<MarkProbe>();
  }
};

const std::string kCheck = "/Game/Rooms/V04_01/Input/Check";

bool Mark() { return EasySaveManager::Load("Moonbay", "Collection", false); }

// The mark is in the collection file by the time the dialog shows; the view
// stays on the last frame and does not move on.
TEST_F(ClearSequenceTest, SolvingTheLastPuzzleSavesTheMarkThenShowsTheClearDialog) {
  StartWithProbe();
  EnterView("V04_01");
  EXPECT_EQ(ViewPicture("V04_01"), "ceiling");
  EXPECT_EQ(Tap(kCheck), kCheck);
  EXPECT_FALSE(Shown(Child("V04_01", "Input")));
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(Mark());
  Wait(1.0f);
  EXPECT_TRUE(Shown("/Game/ClearDialog"));
  EXPECT_EQ(MarkProbe::markSeenOnShow, std::vector<bool>{true});
  EXPECT_TRUE(Mark());
  EXPECT_EQ(CurrentView(), Room("V04_01"));
  EXPECT_EQ(ViewPicture("V04_01"), "vase2");
  EXPECT_FALSE(Locked());
}

TEST_F(ClearSequenceTest, EverySolveWritesTheMarkAndShowsTheDialogAgain) {
  StartWithProbe();
  for (int solve = 0; solve < 2; ++solve) {
    // Undoes what the last pass left, so a second solve that saved nothing or showed nothing would
    // fail.
    EasySaveManager::Save("Moonbay", false, "Collection");
    At("/Game/ClearDialog").SetActive(false);
    EnterView("Lobby");
    EnterView("V04_01");
    Tap(kCheck);
    Wait(1.0f);
    EXPECT_TRUE(Mark());
    EXPECT_TRUE(Shown("/Game/ClearDialog"));
  }
  EXPECT_EQ(MarkProbe::markSeenOnShow, (std::vector<bool>{true, true}));
}

TEST_F(ClearSequenceTest, TheStageSelectButtonReadsTheMark) {
  ASSERT_TRUE(runtime->Boot(1));
  Frames(1);
  EXPECT_EQ(Picture("/Stages/Mark"), "check_off");

  RestartGame();
  EnterView("V04_01");
  Tap(kCheck);
  Wait(1.0f);
  // The mark has to survive the change of scene, as the picture is read from a newly loaded one.
  runtime->LoadScene(1);
  Frames(2);
  EXPECT_EQ(Picture("/Stages/Mark"), "check_on");
}

}  // namespace
