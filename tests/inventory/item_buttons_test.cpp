/*
 * Tests the buttons that give an item, use the selected item, or close the item dialog, on a game
 * screen that is booted and entered before each test. Clicks arrive by a tap on a scene path or by
 * calling OnClicked directly. The results are read from the item bar, the stored data, the logic
 * flags and a click counter connected to the button's Clicked event.
 */
#include <gtest/gtest.h>

#include "game/inventory/item_got_button.h"
#include "game/inventory/item_used_button.h"
#include "tests/fixtures/game_screen/game_screen_fixture.h"

namespace {

using game_screen_test::GameScreenTest;
using enum ItemTypes;

// A use button whose scene values a test sets.
class TestUsedButton : public ItemUsedButton {
 public:
  // Values are set in the constructor because AddComponent passes its arguments there, so they are
  // in place before the component can run any step.
  TestUsedButton(ItemTypes wanted, bool remove, LogicFlags flag) {
    item = wanted;
    removeItem = remove;
    usedFlag = flag;
  }
};

class ItemButtonsTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Boot();
    EnterGame();
  }

 public:
  // Public because the test bodies are derived classes: C++ does not let them form
  // &ItemButtonsTest::CountClicks for a protected member.
  void CountClicks() { ++clicks; }
  int clicks = 0;
};

TEST_F(ItemButtonsTest, AGiveButtonAddsItsItemOnceAndAlwaysRaisesClicked) {
  RoomManager::Instance()->MoveRoom(&View("Hall"));
  auto& key = Get<ItemGotButton>("/Game/Rooms/Hall/Key");
  engine::ScopedConnection counting = key.Clicked.Connect(ItemGotButton::ClickHandler::Bind(this, &ItemButtonsTest::CountClicks));
  EXPECT_EQ(Tap("/Game/Rooms/Hall/Key"), "/Game/Rooms/Hall/Key");
  EXPECT_EQ(Tap("/Game/Rooms/Hall/Key"), "/Game/Rooms/Hall/Key");
  // Two clicks were counted, but below only slot 0 holds Item001 and slot 1 is empty: the second
  // tap raised the event without giving the item again.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(SlotButton(0).GetItemType(), Item001);
  EXPECT_EQ(SlotButton(1).GetItemType(), None);
  EXPECT_TRUE(sound.Played().empty()) << "the give button plays no sound";
  counting.Disconnect();
  // Called directly after the disconnect; the count staying at 2 shows that the handler is really
  // detached.
  key.OnClicked();
  EXPECT_EQ(clicks, 2);
}

struct UseCase {
  const char* name;
  bool removeItem;
  LogicFlags usedFlag;
  ItemTypes selected;  // None: nothing selected
  bool used;           // whether the tap counts
};

TEST_F(ItemButtonsTest, AUseButtonTakesOnlyTheSelectedItemAndDoesWhatItIsSetTo) {
  const std::vector<UseCase> cases{
      {"defaults: the item leaves, no flag", true, LogicFlags::None, Item001, true},
      {"kept, flag set", false, LogicFlags::LogicFlag004, Item001, true},
      {"another item selected", true, LogicFlags::LogicFlag004, Item002, false},
      {"nothing selected", true, LogicFlags::LogicFlag004, None, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh launch for each row, so items and flags of the row before cannot decide this one.
    // The managers are looked up again afterwards for the same reason.
    Relaunch(Saves::Fresh);
    Boot();
    EnterGame();
    ItemManager& bar = *ItemManager::Instance();
    bar.AddItem(Item001);
    bar.AddItem(Item002);
    // Items fill the slots in the order they were added, so Item001 is in slot 0 and Item002 in
    // slot 1.
    if (c.selected != None) bar.SelectItem(&SlotButton(c.selected == Item001 ? 0 : 1));
    // The button wants Item001 in every row; the row with Item002 selected therefore has to leave
    // everything as it was.
    auto& button = *At("/Game/Rooms/Entrance").AddComponent<TestUsedButton>(Item001, c.removeItem, c.usedFlag);
    clicks = 0;
    const engine::ScopedConnection counting =
        button.Clicked.Connect(ItemUsedButton::ClickHandler::Bind(this, &ItemButtonsTest::CountClicks));
    button.OnClicked();

    const DataManager& data = *DataManager::Instance();
    EXPECT_EQ(clicks, c.used ? 1 : 0);
    // The item leaves only if the tap counted and the button is set to remove it. In the "kept"
    // row the click counts, yet bar and data still hold Item001.
    const bool gone = c.used && c.removeItem;
    EXPECT_EQ(bar.HaveItem(Item001), !gone);
    EXPECT_EQ(data.UsedItem(Item001), gone);
    EXPECT_EQ(data.GetBelongingItem(0), gone ? None : Item001);
    // Goes through all flags, not just the expected one, so a wrong flag being set fails as well.
    for (int f = 0; f < DataManager::FLAG_COUNT; ++f) {
      const bool set = c.used && static_cast<LogicFlags>(f) == c.usedFlag;
      ASSERT_EQ(data.IsClearFlag(static_cast<LogicFlags>(f)), set) << "flag " << f;
    }
  }
}

TEST_F(ItemButtonsTest, TheSceneUseButtonClearsItsFlagThroughATap) {
  ItemManager::Instance()->AddItem(Item001);
  RoomManager::Instance()->MoveRoom(&View("Study"));
  // Selects the item first: the lock takes only the item that is selected, not one merely held.
  Tap(Slot(0));
  EXPECT_EQ(Tap("/Game/Rooms/Study/Lock"), "/Game/Rooms/Study/Lock");
  EXPECT_TRUE(DataManager::Instance()->IsClearFlag(LogicFlags::LogicFlag001));
  EXPECT_TRUE(DataManager::Instance()->UsedItem(Item001));
  EXPECT_EQ(SlotButton(0).GetItemType(), None);
}

TEST_F(ItemButtonsTest, TheCloseButtonClosesTheDialogAndResetsEverySlot) {
  ItemManager& bar = *ItemManager::Instance();
  bar.AddItem(Item001);
  bar.AddItem(Item002);
  Tap(Slot(0));
  Tap(Slot(0));
  Tap(Slot(1));
  EXPECT_EQ(Tap("/Game/ItemDialog/Close"), "/Game/ItemDialog/Close");
  EXPECT_FALSE(GameManager::Instance()->ItemDialogObject()->ActiveSelf());
  EXPECT_EQ(SlotButton(0).GetStatus(), ItemButton::ButtonStatus::None);
  EXPECT_EQ(SlotButton(1).GetStatus(), ItemButton::ButtonStatus::None);
  EXPECT_EQ(bar.GetSelectedItem(), None);
  // The hint button gets the tap again, so the closed dialog no longer stands in its way.
  EXPECT_EQ(Tap("/Game/UI/Hint"), "/Game/UI/Hint");
}

}  // namespace
