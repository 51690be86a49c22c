/*
 * Checks the title screen: starting, continuing, the options and reset dialogs and the sound
 * switch, each against the saved data. Tests tap objects by path, then ask which screen, dialog or
 * view is shown and what DataManager holds. Start saves a mark that the game was started, and that
 * mark decides whether the next Start asks before wiping progress; Continue neither asks nor sets
 * it. A relaunch followed by a boot plays the part of a second launch that keeps the saves.
 */
#include <gtest/gtest.h>

#include "game/frontend/title_buttons.h"
#include "game/navigation/room_manager.h"
#include "game/navigation/screen_manager.h"
#include "tests/fixtures/front_end/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;

class TitleTest : public FrontEndTest {
 protected:
  DataManager& Data() { return *DataManager::Instance(); }
  std::string CurrentView() {
    // With no current room the name is empty, so a comparison fails with a message instead of
    // reading through null.
    const Room* room = RoomManager::Instance()->CurrentRoom();
    return room ? room->gameObject().Name() : "";
  }
  // Some progress, a muted game and a cleared stage, as a player leaves them.
  void MakeProgress() {
    // Slot 0 holds Item003 as a belonging item, while Item001 is already used up, so both kinds of
    // item status have something to lose.
    Data().SaveBelongingItem(0, ItemTypes::Item003);
    Data().SaveItemStatus(ItemTypes::Item003, ItemStatus::Belonging);
    Data().SaveItemStatus(ItemTypes::Item001, ItemStatus::Used);
    Data().SaveFlagStatus(LogicFlags::LogicFlag002, LogicStatus::Clear);
    Data().SaveSoundSetting(true);
    EasySaveManager::Save("Moonbay", true, "Collection");
  }
  // Looks only at what a reset wipes: the slot, the used item and the flag. The sound setting and
  // the cleared stage are left out, because they must outlive a reset.
  bool HasProgress() {
    return Data().GetBelongingItem(0) == ItemTypes::Item003 && Data().UsedItem(ItemTypes::Item001) &&
           Data().IsClearFlag(LogicFlags::LogicFlag002);
  }
};

TEST_F(TitleTest, FirstLaunchStartSavesTheStartedMarkAndShowsTheGameAtTheInitialView) {
  Boot();
  EXPECT_EQ(Screen(), "title");
  // Tap returns the path of the object that took the tap, so this also shows that nothing lay over
  // the button.
  EXPECT_EQ(Tap("/Title/Start"), "/Title/Start");
  EXPECT_FALSE(Shown("/Title/ResetDialog"));
  EXPECT_EQ(Screen(), "game");
  EXPECT_EQ(CurrentView(), "Entrance");
  EXPECT_TRUE(Data().LoadGameStarted());
  for (int slot = 0; slot < DataManager::SLOT_COUNT; ++slot) EXPECT_EQ(Data().GetBelongingItem(slot), ItemTypes::None);
}

TEST_F(TitleTest, SecondLaunchStartAsksNoKeepsEverythingYesWipesOnlyItemsAndFlags) {
  Boot();
  Tap("/Title/Start");
  // Made after the first Start, so that the second launch finds both the started mark and
  // something to lose.
  MakeProgress();
  Relaunch();
  Boot();

  Tap("/Title/Start");
  EXPECT_TRUE(Shown("/Title/ResetDialog"));
  EXPECT_EQ(Screen(), "title");
  Tap("/Title/ResetDialog/No");
  EXPECT_FALSE(Shown("/Title/ResetDialog"));
  EXPECT_EQ(Screen(), "title");
  // Answering No must leave the data as it was; the same dialog is then opened again for Yes.
  EXPECT_TRUE(HasProgress());

  Tap("/Title/Start");
  Tap("/Title/ResetDialog/Yes");
  EXPECT_EQ(Screen(), "game");
  EXPECT_EQ(CurrentView(), "Entrance");
  EXPECT_EQ(Data().GetBelongingItem(0), ItemTypes::None);
  EXPECT_EQ(Data().getItemStatus(ItemTypes::Item001), ItemStatus::None);
  EXPECT_EQ(Data().getItemStatus(ItemTypes::Item003), ItemStatus::None);
  EXPECT_FALSE(Data().IsClearFlag(LogicFlags::LogicFlag002));
  // True means muted. This value, the started mark and the cleared stage come through the reset,
  // while the slots, item statuses and flags above do not.
  EXPECT_TRUE(Data().LoadSoundSetting());
  EXPECT_TRUE(Data().LoadGameStarted());
  EXPECT_TRUE(Cleared("Moonbay"));
}

TEST_F(TitleTest, ContinueNeverAsksAndLeavesTheStartedMarkAlone) {
  Boot();
  Tap("/Title/Continue");
  EXPECT_EQ(Screen(), "game");
  // Continue did not set the mark, so the Start below enters the game without a question, and it
  // is that Start which sets it.
  EXPECT_FALSE(Data().LoadGameStarted());
  ScreenManager::Instance()->ShowTitle();
  Tap("/Title/Start");
  EXPECT_EQ(Screen(), "game") << "never started, so Start asks nothing";

  ScreenManager::Instance()->ShowTitle();
  MakeProgress();
  // The mark is set by now, which would make Start ask; Continue still goes straight in and keeps
  // the progress.
  Tap("/Title/Continue");
  EXPECT_EQ(Screen(), "game");
  EXPECT_FALSE(Shown("/Title/ResetDialog"));
  EXPECT_TRUE(HasProgress());
}

TEST_F(TitleTest, TheSoundSwitchIsSavedAndMutesEverySound) {
  Boot();
  Tap("/Title/Options");
  ASSERT_TRUE(Shown("/Title/OptionDialog"));
  Frames(1);  // the switch starts and applies the setting
  auto& picture = Get<engine::Image>("/Title/OptionDialog/Sound");
  EXPECT_EQ(picture.sprite.id, "art/ui/sound_on.svg");
  EXPECT_FALSE(sound.muted);

  // The saved value, the picture and the sound output must change together on each tap; a second
  // tap brings all three back.
  Tap("/Title/OptionDialog/Sound");
  EXPECT_TRUE(Data().LoadSoundSetting());
  EXPECT_EQ(picture.sprite.id, "art/ui/sound_off.svg");
  EXPECT_TRUE(sound.muted);
  Tap("/Title/OptionDialog/Sound");
  EXPECT_FALSE(Data().LoadSoundSetting());
  EXPECT_EQ(picture.sprite.id, "art/ui/sound_on.svg");
  EXPECT_FALSE(sound.muted);
}

TEST_F(TitleTest, ASavedMuteTakesEffectWhenASoundButtonStarts) {
  Boot();
  Data().SaveSoundSetting(true);
  Relaunch();
  // Cleared by hand, so that a mute seen further down can only come from the sound button reading
  // the saved setting.
  sound.muted = false;
  Boot();
  EXPECT_FALSE(sound.muted) << "no sound button has started yet";
  Tap("/Title/Options");
  // Opening the dialog is not enough: the button applies the setting when it starts, which takes a
  // frame.
  Frames(1);
  EXPECT_TRUE(sound.muted);
  EXPECT_EQ(Get<engine::Image>("/Title/OptionDialog/Sound").sprite.id, "art/ui/sound_off.svg");
}

TEST_F(TitleTest, ReturningToTheTitleClosesItsDialogs) {
  // The ad SDK is scripted to answer Hold for every kind of ad, and the Home tap below must reach
  // the title all the same.
  ads.answer = [](engine::AdKind) { return headless::ScriptedAdSdk::LoadAnswer::Hold; };
  Boot();
  Tap("/Title/Options");
  ASSERT_TRUE(Shown("/Title/OptionDialog"));
  Tap("/Title/Continue");  // outside the dialog
  ASSERT_EQ(Screen(), "game");
  Tap("/Game/UI/Home");
  EXPECT_EQ(Screen(), "title");
  EXPECT_FALSE(Shown("/Title/OptionDialog"));
  EXPECT_FALSE(Shown("/Title/ResetDialog"));
  Tap("/Title/Options");
  Tap("/Title/OptionDialog/Close");
  EXPECT_FALSE(Shown("/Title/OptionDialog"));
}

// The options dialog's close button works through the title's controller,
// or on a dialog of its own when it has no controller, or not at all.
class OptionsCloseTest : public testing_support::EngineTest {};

TEST_F(OptionsCloseTest, ClosesThroughTheTitleOrItsOwnDialogOrDoesNothing) {
  // Three close buttons cover the cases: one with both a controller and a dialog of its own, one
  // with only a dialog, and one with neither. The first names different dialogs in its two fields,
  // so the result tells which field was used.
  WriteScenes({R"({"name": "s", "objects": [
    {"name": "Title", "components": [{"type": "TitleManager", "resetDialog": "/Title/Reset", "optionDialog": "/Title/Options"}],
     "children": [{"name": "Reset"}, {"name": "Options"}]},
    {"name": "Other"},
    {"name": "ThroughTitle", "components": [{"type": "OptionsCloseButton", "titleManager": "/Title", "optionDialog": "/Other"}]},
    {"name": "OwnDialog", "components": [{"type": "OptionsCloseButton", "optionDialog": "/Other"}]},
    {"name": "Neither", "components": [{"type": "OptionsCloseButton"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  engine::GameObject& options = *runtime->FindPath("/Title/Options");
  engine::GameObject& other = *runtime->FindPath("/Other");
  auto press = [&](const std::string& path) { runtime->FindPath(path)->GetComponent<OptionsCloseButton>()->OnClicked(); };

  // Shown explicitly, so that finding it hidden afterwards is the work of the press.
  options.SetActive(true);
  press("/ThroughTitle");
  EXPECT_FALSE(options.ActiveSelf());
  EXPECT_TRUE(other.ActiveSelf()) << "the controller is asked first; the dialog field is not used then";
  press("/OwnDialog");
  EXPECT_FALSE(other.ActiveSelf());
  // Both dialogs are shown again, so a press that closed either one would be noticed.
  other.SetActive(true);
  options.SetActive(true);
  press("/Neither");
  EXPECT_TRUE(other.ActiveSelf());
  EXPECT_TRUE(options.ActiveSelf());
}

}  // namespace
