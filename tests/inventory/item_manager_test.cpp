/*
 * Checks the item bar: filling and emptying its six slots, selecting and zooming by taps, and
 * restoring it from the save. Successive taps on a filled slot take it from None to Selected to
 * Zoomed and back to None; zooming opens the item dialog and makes the arrow unusable. Tests
 * compare the slots, their statuses, the dialog and the stored lists after each step. To prove
 * that a refused change wrote nothing, they replace the stored value with a marker and look
 * whether it is still there.
 */
#include <gtest/gtest.h>

#include "game/inventory/item_dialog.h"
#include "tests/fixtures/game_screen/game_screen_fixture.h"

namespace {

using game_screen_test::GameScreenTest;
using enum ItemTypes;
using Status = ItemButton::ButtonStatus;
using Items = std::vector<ItemTypes>;

class ItemManagerTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Boot();
    EnterGame();
  }
  ItemManager& Bar() { return *ItemManager::Instance(); }
  DataManager& Data() { return *DataManager::Instance(); }
  // Empty slots are listed as None, so a comparison checks the positions of the items as well as
  // which ones are there.
  Items BarItems() {
    Items items;
    for (int i = 0; i < 6; ++i) items.push_back(SlotButton(i).GetItemType());
    return items;
  }
  std::vector<Status> Statuses() {
    std::vector<Status> statuses;
    for (int i = 0; i < 6; ++i) statuses.push_back(SlotButton(i).GetStatus());
    return statuses;
  }
  // If nothing is stored the result is empty, which is unequal to any list of items, so a missing
  // save fails the comparison.
  std::optional<Items> StoredSlots() { return Stored<ItemTypes>(DataManager::SAVE_KEY_ITEM_BELONGING); }
  bool DialogOpen() { return GameManager::Instance()->ItemDialogObject()->ActiveSelf(); }
  ItemTypes DialogItem() { return Get<ItemDialog>("/Game/ItemDialog").ItemType; }
  std::string DialogPicture() { return Get<engine::Image>("/Game/ItemDialog/Picture").sprite.id; }
  bool ArrowUsable() { return Get<engine::Button>("/Game/UI/LeftArrow").interactable; }
  // A value no write of the game produces, to show that a call wrote nothing.
  void MarkStored(const std::string& key) { store->Write(kProgress, key, "marker", "untouched"); }
  // The entry is dereferenced without a check, so the key must have been marked or saved before.
  bool StillMarked(const std::string& key) { return store->Read(kProgress, key)->typeTag == "marker"; }
};

TEST_F(ItemManagerTest, ItemsFillTheFirstFreeSlotAndLeaveGapsWhereUsed) {
  for (ItemTypes item : {Item001, Item002, Item003}) Bar().AddItem(item);
  EXPECT_EQ(BarItems(), (Items{Item001, Item002, Item003, None, None, None}));
  // Removing the middle item does not move Item003 up. The gap at slot 1 stays until Item004, the
  // next one added, fills it.
  Bar().RemoveItem(Item002);
  EXPECT_EQ(BarItems(), (Items{Item001, None, Item003, None, None, None}));
  EXPECT_TRUE(Data().UsedItem(Item002));
  Bar().AddItem(Item004);
  EXPECT_EQ(BarItems(), (Items{Item001, Item004, Item003, None, None, None}));
  // The stored list keeps the gaps too, so it must equal the bar slot by slot.
  EXPECT_EQ(StoredSlots(), BarItems());
  EXPECT_TRUE(Data().BelongItem(Item004));
  EXPECT_TRUE(Bar().HaveItem(Item003));
  EXPECT_FALSE(Bar().HaveItem(Item002));

  // A filled slot shows its picture and can be tapped; an emptied one neither.
  EXPECT_EQ(Get<engine::Image>(Slot(1) + "/Icon").sprite.id, "art/items/item004.svg");
  EXPECT_TRUE(Get<engine::Image>(Slot(1) + "/Icon").shown);
  Bar().RemoveItem(Item004);
  EXPECT_FALSE(Get<engine::Image>(Slot(1) + "/Icon").shown);
  // An empty path means the tap reached nothing: the emptied slot does not take it.
  EXPECT_EQ(Tap(Slot(1)), "");
  EXPECT_EQ(Tap(Slot(0)), Slot(0));
}

TEST_F(ItemManagerTest, RefusedChangesWriteNothing) {
  Bar().AddItem(Item001);
  // Marked only after the first item went in, because that accepted change writes to the save
  // itself.
  MarkStored(DataManager::SAVE_KEY_ITEM_BELONGING);
  MarkStored(DataManager::SAVE_KEY_ITEM_STATUS);
  // Refused because the item is already in the bar; the removal after it is refused because
  // Item005 is not.
  Bar().AddItem(Item001);
  Bar().RemoveItem(Item005);
  EXPECT_TRUE(StillMarked(DataManager::SAVE_KEY_ITEM_BELONGING));
  EXPECT_TRUE(StillMarked(DataManager::SAVE_KEY_ITEM_STATUS));
  EXPECT_EQ(BarItems(), (Items{Item001, None, None, None, None, None}));
  EXPECT_FALSE(Data().UsedItem(Item005)) << "an item not in the bar is not marked used";

  // With Item001 these five fill all six slots. They are accepted and therefore stored, so both
  // keys need marking again before the seventh item is tried.
  for (ItemTypes item : {Item002, Item003, Item004, Item005, Item006}) Bar().AddItem(item);
  MarkStored(DataManager::SAVE_KEY_ITEM_BELONGING);
  MarkStored(DataManager::SAVE_KEY_ITEM_STATUS);
  Bar().AddItem(Item007);
  EXPECT_TRUE(StillMarked(DataManager::SAVE_KEY_ITEM_BELONGING)) << "a full bar stores nothing";
  EXPECT_TRUE(StillMarked(DataManager::SAVE_KEY_ITEM_STATUS));
  EXPECT_FALSE(Data().GotItem(Item007));
  EXPECT_EQ(BarItems(), (Items{Item001, Item002, Item003, Item004, Item005, Item006}));
}

TEST_F(ItemManagerTest, ThreeTapsSelectZoomAndClose) {
  Bar().AddItem(Item001);
  Bar().AddItem(Item002);
  // Entering the game may have played something; from here on the list holds only the sounds of
  // the taps.
  sound.calls.clear();
  Tap(Slot(0));
  EXPECT_EQ(Statuses()[0], Status::Selected);
  EXPECT_EQ(Bar().GetSelectedItem(), Item001);
  EXPECT_EQ(Get<engine::Image>(Slot(0)).sprite.id, "art/ui/slot_selected.svg");
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(sound.Played(), std::vector<std::string>{"item"});

  // The second tap moves the slot on from Selected, so the item can no longer be used until it is
  // selected again.
  Tap(Slot(0));
  EXPECT_EQ(Statuses()[0], Status::Zoomed);
  EXPECT_EQ(Bar().GetSelectedItem(), None) << "a zoomed item is not selected";
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(DialogItem(), Item001);
  EXPECT_EQ(DialogPicture(), "art/items/item001.svg");
  EXPECT_FALSE(ArrowUsable());

  // The third tap closes the dialog, gives the arrow back and returns the slot to its plain
  // picture. It plays the same sound as the others.
  Tap(Slot(0));
  EXPECT_EQ(Statuses(), std::vector<Status>(6, Status::None));
  EXPECT_FALSE(DialogOpen());
  EXPECT_TRUE(ArrowUsable());
  EXPECT_EQ(Get<engine::Image>(Slot(0)).sprite.id, "art/ui/slot.svg");
  EXPECT_EQ(sound.Played(), (std::vector<std::string>{"item", "item", "item"}));
}

TEST_F(ItemManagerTest, WithOneItemZoomedAnotherCanBeSelectedThenZoomedInstead) {
  Bar().AddItem(Item001);
  Bar().AddItem(Item002);
  Tap(Slot(0));
  Tap(Slot(0));
  // A zoomed slot and a selected one can exist side by side: the dialog keeps showing Item001
  // while Item002 is the one that would be used.
  Tap(Slot(1));
  EXPECT_EQ(Statuses()[0], Status::Zoomed);
  EXPECT_EQ(Statuses()[1], Status::Selected);
  EXPECT_EQ(Bar().GetSelectedItem(), Item002);
  EXPECT_EQ(DialogItem(), Item001);
  EXPECT_TRUE(DialogOpen());

  // Zooming slot 1 resets slot 0, so at most one of the two is zoomed, and the open dialog changes
  // its item without closing.
  Tap(Slot(1));
  EXPECT_EQ(Statuses()[0], Status::None);
  EXPECT_EQ(Statuses()[1], Status::Zoomed);
  EXPECT_EQ(DialogItem(), Item002);
  EXPECT_EQ(DialogPicture(), "art/items/item002.svg");
  EXPECT_FALSE(ArrowUsable()) << "still unusable while the dialog switches items";

  Tap(Slot(1));
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(Statuses(), std::vector<Status>(6, Status::None));
}

TEST_F(ItemManagerTest, UsingTheSelectedItemLeavesNothingSelected) {
  Bar().AddItem(Item001);
  Tap(Slot(0));
  // Removed while selected: both the bar's selection and the slot's own status have to be cleared,
  // or the empty slot would still look selected.
  Bar().RemoveItem(Item001);
  EXPECT_EQ(Bar().GetSelectedItem(), None);
  EXPECT_EQ(Statuses()[0], Status::None);
}

TEST_F(ItemManagerTest, ClosingWithNoDialogOpenStillResetsTheBarAndTheButtons) {
  Bar().AddItem(Item001);
  Tap(Slot(0));
  // The buttons are disabled by hand, since no dialog was opened that would have done it. Hiding
  // must then enable them even though there is nothing to hide.
  RoomManager::Instance()->DisableUIButton();
  GameManager::Instance()->HideItemDialog();
  EXPECT_EQ(Statuses()[0], Status::None);
  EXPECT_TRUE(ArrowUsable());
  EXPECT_TRUE(Get<engine::Button>("/Game/UI/Hint").interactable);
}

TEST_F(ItemManagerTest, AfterARestartTheBarShowsTheStoredSlotsNoneSelected) {
  // The items go in out of numerical order, so the expected list shows that slots are restored by
  // position: Item003, a gap, then Item002.
  for (ItemTypes item : {Item003, Item001, Item002}) Bar().AddItem(item);
  Bar().RemoveItem(Item001);
  // Selected before the restart, so that finding no selection afterwards means something.
  Tap(Slot(0));
  Restart();
  EnterGame();
  EXPECT_EQ(BarItems(), (Items{Item003, None, Item002, None, None, None}));
  EXPECT_EQ(Statuses(), std::vector<Status>(6, Status::None));
  EXPECT_EQ(Tap(Slot(1)), "") << "the gap cannot be tapped";
}

}  // namespace
