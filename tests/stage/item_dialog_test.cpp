#include <gtest/gtest.h>

#include "game/stage/vorn_item_dialog.h"
#include "tests/stage/stage_test_support.h"

namespace {

using stage_testing::StageTest;
using view_testing::Sounds;
using S = ItemStatus;

using stage_testing::I;

const std::string kDialog = "/Game/ItemDialog";
const std::vector<std::string> kActionButtons{"Lemon", "Teacup", "Match", "Bag"};

class ItemDialogTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartGame();
  }
  std::string SlotOf(ItemTypes item) { return "/Game/Items/Slot" + std::to_string(Items().getItemIndex(item)); }
  // Opens the dialog on a held item, as the player does: two taps on its slot.
  void Zoom(ItemTypes item) {
    Select(item);
    Tap(SlotOf(item));
    ASSERT_TRUE(Shown(kDialog));
    TakeSounds();
  }
  std::string DialogPicture() { return Picture(kDialog + "/Picture"); }
  std::vector<std::string> ShownButtons() {
    std::vector<std::string> shown;
    for (const auto& b : kActionButtons)
      if (Shown(kDialog + "/" + b)) shown.push_back(b);
    return shown;
  }
  VornItemDialog& Dialog() { return Get<VornItemDialog>(kDialog); }
};

TEST_F(ItemDialogTest, EachActionButtonIsShownForItsItemOnly) {
  for (int n : {10, 13, 17, 25, 8}) Give(I(n));
  const std::vector<std::pair<int, std::vector<std::string>>> expected{
      {10, {"Lemon"}}, {13, {"Teacup"}}, {17, {"Match"}}, {25, {"Bag"}}, {8, {}}};
  for (const auto& [n, buttons] : expected) {
    Zoom(I(n));
    EXPECT_EQ(DialogPicture(), "item" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(ShownButtons(), buttons) << n;
    Tap(SlotOf(I(n)));
  }
}

struct Combination {
  const char* name;
  std::vector<int> held;  // in slot order
  int shown;
  int selected;  // 0: nothing selected
  std::string button;
  // Expected:
  std::string sound;  // "" when nothing happens
  int added;
};

class CombinationTest : public ItemDialogTest, public testing::WithParamInterface<Combination> {};

// With the right pair, both leave the bar (Used) and the new item takes the
// first free slot (Belonging) and the dialog; otherwise nothing changes and
// only the button tells: faded before the tap, flashing on it.
TEST_P(CombinationTest, ReplacesBothItemsOrDoesNothing) {
  const Combination& c = GetParam();
  for (int n : c.held) Give(I(n));
  Zoom(I(c.shown));
  if (c.selected) Select(I(c.selected));
  TakeSounds();
  const int firstPairSlot = std::min(Items().getItemIndex(I(c.shown)),
                                     c.selected ? Items().getItemIndex(I(c.selected)) : DataManager::SLOT_COUNT);
  const engine::Color buttonRest = Get<engine::Image>(kDialog + "/" + c.button).color;
  Frames(1);
  const auto* group = At(kDialog + "/" + c.button).GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha < 1, c.sound.empty()) << "drawn faded exactly while it cannot act";

  EXPECT_EQ(Tap(kDialog + "/" + c.button), kDialog + "/" + c.button);

  if (c.sound.empty()) {
    EXPECT_EQ(TakeSounds(), Sounds{});
    for (int n : c.held) EXPECT_EQ(Status(I(n)), S::Belonging) << n;
    EXPECT_EQ(Dialog().ItemType, I(c.shown));
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{c.button});
    EXPECT_NE(Get<engine::Image>(kDialog + "/" + c.button).color, buttonRest) << "silent, but the button flashes";
    if (c.selected) {
      Frames(3);
      EXPECT_FALSE(At(SlotOf(I(c.selected)) + "/Icon").transform().localRotation.SameRotation(engine::Quat::Identity()))
          << "and the item tried wiggles in its slot";
    }
    Wait(0.4f);
    EXPECT_EQ(Get<engine::Image>(kDialog + "/" + c.button).color, buttonRest);
    return;
  }
  EXPECT_EQ(TakeSounds(), Sounds{c.sound});
  EXPECT_EQ(Status(I(c.selected)), S::Used);
  EXPECT_EQ(Status(I(c.shown)), S::Used);
  EXPECT_EQ(Status(I(c.added)), S::Belonging);
  EXPECT_EQ(Items().getItemIndex(I(c.added)), firstPairSlot);
  EXPECT_FALSE(Items().HaveItem(I(c.selected)));
  EXPECT_FALSE(Items().HaveItem(I(c.shown)));
  EXPECT_EQ(Dialog().ItemType, I(c.added));
  EXPECT_EQ(DialogPicture(), "item" + std::to_string(c.added));
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{});
  EXPECT_TRUE(Shown(kDialog));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombinationTest,
    testing::Values(Combination{"KnifeOnLemon", {1, 8, 10}, 10, 8, "Lemon", "sickle", 12},
                    Combination{"KnifeOnLemonWithAFullBar", {1, 2, 3, 8, 4, 10}, 10, 8, "Lemon", "sickle", 12},
                    Combination{"OtherItemOnLemon", {8, 10, 13}, 10, 13, "Lemon", "", 0},
                    Combination{"NothingOnLemon", {8, 10}, 10, 0, "Lemon", "", 0},
                    Combination{"CutLemonIntoTea", {12, 13}, 13, 12, "Teacup", "water", 14},
                    Combination{"KnifeIntoTea", {8, 12, 13}, 13, 8, "Teacup", "", 0},
                    Combination{"NothingIntoTea", {12, 13}, 13, 0, "Teacup", "", 0}),
    [](const testing::TestParamInfo<Combination>& info) { return std::string(info.param.name); });

// The bar changes at once; the frames play on the dialog's picture with the
// UI locked; the dialog is redrawn only when they end.
TEST_F(ItemDialogTest, LightingTheMatchPlaysItsFramesThenShowsTheLitMatch) {
  Give(I(17));
  const int slot = Items().getItemIndex(I(17));
  Zoom(I(17));
  Tap(kDialog + "/Match");
  EXPECT_EQ(Status(I(17)), S::Used);
  EXPECT_EQ(Items().getItemIndex(I(18)), slot);
  EXPECT_EQ(Dialog().ItemType, I(18));
  EXPECT_EQ(TakeSounds(), Sounds{"fire"});
  EXPECT_EQ(DialogPicture(), "fire1");
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{"Match"});
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(Shown("/Game/UI"));
  Wait(0.5f);
  EXPECT_EQ(DialogPicture(), "fire2");
  Wait(0.5f);
  EXPECT_EQ(DialogPicture(), "item18");
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{});
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(Shown("/Game/UI"));

  // Again once lit: no item changes, the frames play again.
  Dialog().FireMatch();
  EXPECT_EQ(Status(I(17)), S::Used);
  EXPECT_EQ(Items().getItemIndex(I(18)), slot);
  EXPECT_EQ(DialogPicture(), "fire1");
  Wait(1.0f);
  EXPECT_EQ(DialogPicture(), "item18");
  EXPECT_FALSE(Locked());
}

// Run again after the lit match went into the fireplace, the lighting does
// not hand the burnt match back.
TEST_F(ItemDialogTest, LightingAgainNeverBringsBackAUsedLitMatch) {
  Give(I(17));
  Zoom(I(17));
  Tap(kDialog + "/Match");
  Wait(1.0f);
  Items().RemoveItem(I(18));
  Dialog().FireMatch();
  EXPECT_EQ(Status(I(18)), S::Used);
  EXPECT_FALSE(Items().HaveItem(I(18)));
}

// While the lighting plays, the dialog's own buttons take no taps; closed
// anyway, the dialog hands the UI back.
TEST_F(ItemDialogTest, TheDialogCannotBeClosedDuringTheLightingAndClosingItRestoresTheUI) {
  Give(I(17));
  Zoom(I(17));
  Tap(kDialog + "/Match");
  EXPECT_EQ(Tap(kDialog + "/Close"), "");
  EXPECT_EQ(Tap(kDialog + "/Match"), "");
  EXPECT_TRUE(Shown(kDialog));
  EXPECT_TRUE(Locked());

  GameManager::Instance()->HideItemDialog();
  EXPECT_FALSE(Shown(kDialog));
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(Shown("/Game/UI"));
  Wait(1.0f);
  EXPECT_FALSE(Locked());

  // The next zoom finds the dialog's buttons usable again.
  Zoom(I(18));
  EXPECT_EQ(Tap(kDialog + "/Close"), kDialog + "/Close");
  EXPECT_FALSE(Shown(kDialog));
}

TEST_F(ItemDialogTest, OpeningTheBagGivesTheCandy) {
  Give(I(25));
  Zoom(I(25));
  Tap(kDialog + "/Bag");
  EXPECT_EQ(TakeSounds(), Sounds{"item"});
  EXPECT_EQ(Status(I(25)), S::Used);
  EXPECT_EQ(Status(I(21)), S::Belonging);
  EXPECT_EQ(Dialog().ItemType, I(21));
  EXPECT_EQ(DialogPicture(), "item21");
  EXPECT_EQ(ShownButtons(), std::vector<std::string>{});
  EXPECT_FALSE(Locked());
}

}  // namespace
