/*
 * Checks the game screen's frame animations, the lock they put on the interface, and the dialogs
 * and hint picture. A helper component starts a routine that waits on the manager's DoAnime; while
 * that runs the UI is hidden and the three canvas groups are not interactable, and both are
 * restored before the waiting routine goes on. Hiding the view ends its routine without unlocking,
 * and entering the game again does the unlocking. The frame counts work out at 60 a second, so 6
 * frames cover 0.1 seconds.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/game_screen/game_screen_fixture.h"

namespace {

using game_screen_test::GameScreenTest;
using Call = headless::RecordingSound::Call;

// An empty sprite or sound name stands for a frame without picture or sound.
AnimeParameter Frame(std::string sprite, std::string soundName, float duration) {
  return AnimeParameter{engine::Sprite{std::move(sprite)}, std::move(soundName), duration};
}

// Plays animations on its own object as a view does, and notes what it sees
// when an animation has ended.
class Animator : public engine::Component {
 public:
  // Gets one entry for each animation that ran to its end, holding whether the game was still
  // locked at that moment. It stays empty if the routine was cut off.
  std::vector<bool> lockedAtEnd;
  AnimeParameterList onEnable;  // played every time the object is shown

  // The frames are taken by value and moved on, because the routine outlives this call and needs
  // its own copy.
  void Play(AnimeParameterList frames) { StartRoutine(PlayAndNote(std::move(frames))); }

 protected:
  void OnEnable() override {
    // The list is empty when the component is added, so nothing plays until a test fills it and
    // the object is shown again.
    if (!onEnable.empty()) Play(onEnable);
  }

 private:
  engine::Routine PlayAndNote(AnimeParameterList frames) {
    // The component may be gone by the time the wait is over, so the reference is taken before
    // waiting and tested before the member is touched.
    engine::Ref<Animator> self(this);
    co_await GameManager::Instance()->DoAnime(engine::Ref<engine::Image>(gameObject().GetComponent<engine::Image>()),
                                              std::move(frames));
    if (self) self->lockedAtEnd.push_back(GameManager::Instance()->IsLocked());
  }
};

class GameManagerTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Boot();
    EnterGame();
    animator = At("/Game/Rooms/Entrance").AddComponent<Animator>();
    // Drops the sounds of booting and entering, so tests can count calls from zero.
    sound.calls.clear();
  }
  GameManager& Game() { return *GameManager::Instance(); }
  const engine::Sprite& Picture() { return Get<engine::Image>("/Game/Rooms/Entrance").sprite; }
  bool UIShown() { return Game().UIScreen()->ActiveSelf(); }
  std::vector<bool> GroupsInteractable() {
    return {Game().GameGroup()->interactable, Game().UIGroup()->interactable, Game().ItemGroup()->interactable};
  }
  // Owned by the Entrance object in the scene, so it is valid only as long as that object is.
  Animator* animator = nullptr;
};

TEST_F(GameManagerTest, AZeroSecondFrameAppliesAtOnceAndUnlocksOnALaterFrame) {
  // The routine runs at once up to its first wait, so the lock, the picture and the sound can be
  // checked without stepping a frame. Even a duration of 0 waits for the next frame to unlock.
  animator->Play({Frame("art/anim/a.svg", "water", 0)});
  EXPECT_FALSE(UIShown());
  EXPECT_EQ(GroupsInteractable(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Picture().id, "art/anim/a.svg");
  // Stop has to come before Play, or it would cut off the sound just started.
  ASSERT_EQ(sound.calls.size(), 2u);
  EXPECT_EQ(sound.calls[0].kind, Call::Kind::Stop);
  EXPECT_EQ(sound.calls[1].kind, Call::Kind::Play);
  EXPECT_EQ(sound.calls[1].name, "water");
  EXPECT_EQ(sound.calls[1].volume, 1.0f);
  Frames(1);
  EXPECT_TRUE(UIShown());
  EXPECT_EQ(GroupsInteractable(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(animator->lockedAtEnd, std::vector<bool>{false}) << "the UI is back before the caller goes on";
}

TEST_F(GameManagerTest, FramesFollowEachOtherByGameTime) {
  // The second frame has no sound and no picture: it plays nothing and clears the picture.
  animator->Play({Frame("art/anim/a.svg", "input", 0.1f), Frame("", "", 0.2f), Frame("art/anim/c.svg", "input", 0.1f)});
  // After 5 frames the first picture is still up; the 6th ends its 0.1 seconds. Then 12 more pass
  // the 0.2 seconds of the empty frame, and 6 more end the last one.
  Frames(5);
  EXPECT_EQ(Picture().id, "art/anim/a.svg");
  EXPECT_EQ(runtime->NextStepIn(), 0.0) << "a frame animation moves every frame, between its pictures too";
  Frames(1);
  EXPECT_TRUE(Picture().Empty());
  EXPECT_EQ(sound.Played(), std::vector<std::string>{"input"});
  Frames(12);
  EXPECT_EQ(Picture().id, "art/anim/c.svg");
  EXPECT_EQ(sound.Played(), (std::vector<std::string>{"input", "input"}));
  EXPECT_TRUE(Game().IsLocked());
  Frames(6);
  EXPECT_FALSE(Game().IsLocked());
  EXPECT_EQ(Picture().id, "art/anim/c.svg") << "the last picture stays";
  EXPECT_FALSE(runtime->EveryFrameHeld());
}

TEST_F(GameManagerTest, AnEmptyAnimationLeavesTheUIAlone) {
  // Locked beforehand, to show that an animation without frames does not unlock either. The second
  // half shows that it does not lock.
  Game().HideUI();
  animator->Play({});
  Frames(2);
  EXPECT_TRUE(Game().IsLocked());
  EXPECT_EQ(animator->lockedAtEnd, std::vector<bool>{true});
  Game().ShowUI();
  animator->Play({});
  EXPECT_FALSE(Game().IsLocked());
  EXPECT_TRUE(sound.calls.empty());
}

TEST_F(GameManagerTest, TheLockIsNotCounted) {
  Animator& other = *At("/Game/UI").AddComponent<Animator>();
  animator->Play({Frame("art/anim/a.svg", "", 0.1f)});
  other.Play({Frame("art/anim/b.svg", "", 0.5f)});
  // Seven frames are past the 0.1 seconds of the first animation but well short of the 0.5 of the
  // second.
  Frames(7);
  EXPECT_FALSE(Game().IsLocked()) << "the first animation to end unlocks while the other still plays";
  EXPECT_TRUE(other.lockedAtEnd.empty());
}

TEST_F(GameManagerTest, LeavingDuringAnAnimationStopsItAndEnteringAgainUnlocks) {
  animator->Play({Frame("art/anim/a.svg", "", 0.5f)});
  ScreenManager::Instance()->ShowTitle();
  // Sixty frames are a full second, twice the animation's length, so it would have ended by now if
  // it were still running.
  Frames(60);
  EXPECT_TRUE(animator->lockedAtEnd.empty()) << "the routine ended with its view";
  EXPECT_FALSE(runtime->EveryFrameHeld()) << "and with it, moving every frame";
  // The routine ended before it could unlock, so the groups stay off until the game is entered
  // again.
  EXPECT_EQ(GroupsInteractable(), (std::vector<bool>{false, false, false}));

  EnterGame();
  EXPECT_EQ(GroupsInteractable(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(UIShown());
  EXPECT_EQ(Tap("/Game/UI/LeftArrow"), "/Game/UI/LeftArrow");
}

TEST_F(GameManagerTest, AnInitialViewThatAnimatesWhenShownLocksAgainAfterEntering) {
  animator->onEnable = {Frame("art/anim/a.svg", "", 0.2f)};
  // The view was already showing when its list was set, so it has to be left and entered again for
  // OnEnable to play it.
  ScreenManager::Instance()->ShowTitle();
  EnterGame();
  // Entering unlocks and showing the view locks; the lock must be the one that lasts, or the
  // player could tap during the animation.
  EXPECT_TRUE(Game().IsLocked());
  EXPECT_FALSE(UIShown());
  Frames(13);
  EXPECT_FALSE(Game().IsLocked());
}

TEST_F(GameManagerTest, ShowingTheGameScreenHidesEveryDialogAndLeavesTheGroupsAlone) {
  // All four dialogs are opened first, so that each one found hidden was hidden by the screen
  // being shown.
  Game().ShowHintDialog();
  Game().ShowReviewDialog();
  Game().ShowItemDialog(ItemTypes::Item001);
  Game().ClearDialog()->SetActive(true);
  Game().HideUI();
  Game().GameScreen()->SetActive(false);
  Game().GameScreen()->SetActive(true);
  for (auto* dialog : {Game().HintDialog(), Game().ReviewDialog(), Game().ItemDialogObject(), Game().ClearDialog()})
    EXPECT_FALSE(dialog->ActiveSelf()) << dialog->Name();
  EXPECT_TRUE(UIShown());
  // Showing the screen brings the UI object back but does not undo the part of HideUI that turned
  // the groups off.
  EXPECT_EQ(GroupsInteractable(), (std::vector<bool>{false, false, false}));
}

TEST_F(GameManagerTest, TheHintPictureFollowsTheNetworkWithinAFrame) {
  const auto& picture = Get<engine::Image>("/Game/UI/Hint/Picture");
  EXPECT_TRUE(picture.shown);
  platform.reachability = engine::Reachability::NotReachable;
  Frames(1);
  EXPECT_FALSE(picture.shown);
  // A mobile data connection counts as online just like any other.
  platform.reachability = engine::Reachability::ViaCarrierDataNetwork;
  Frames(1);
  EXPECT_TRUE(picture.shown);

  EXPECT_EQ(Tap("/Game/UI/Hint"), "/Game/UI/Hint");
  EXPECT_TRUE(Game().HintDialog()->ActiveSelf());
  EXPECT_EQ(Tap("/Game/HintDialog/Close"), "/Game/HintDialog/Close");
  EXPECT_FALSE(Game().HintDialog()->ActiveSelf());
}

}  // namespace
