/*
 * Tests rooms where items are laid on plates until each plate holds the right one. A plate's
 * content is stored as a number in its own logic flag, 0 for empty and otherwise the item's enum
 * value, while the item's status tells whether it was laid down or is in the bar; Lay sets both,
 * as a placement would. Two tables cover a single tap on a plate and the redraw of a room from
 * stored values. Single tests follow slots in the bar, the solving tap, a restart, and the
 * variants that then give an item or change rooms.
 */
#include <gtest/gtest.h>

#include "game/rooms/sort_room_manager.h"
#include "tests/rooms/view_test_support.h"

namespace {

// Lets a test hand one tap to the plate search.
class OpenSortView : public SortRoomManager {
 public:
  using SortRoomManager::OnSortClicked;
};

using view_testing::Sounds;
using view_testing::Spot;
using view_testing::View;

using I = ItemTypes;

// firstFlag must have two digits, because it is appended to "LogicFlag0": Plates("Sort", 3, 11)
// names LogicFlag011 to LogicFlag013. A non-empty button puts every plate on that one spot instead
// of on spots of their own.
std::string Plates(const std::string& view, int count, int firstFlag, const std::string& button = "") {
  std::string plates;
  for (int i = 0; i < count; ++i) {
    const std::string plate = "/Game/Rooms/" + view + "/" + (button.empty() ? "Plate" + std::to_string(i) : button);
    const std::string p = "p" + std::to_string(i);
    // The three pictures go with Item002, Item003 and Item004 in that order, so plate 0 shows p0_b
    // for Item003.
    plates += std::string(i ? ", " : "") + R"({"SortButton": ")" + plate + R"(", "ItemImage": ")" + plate +
              R"(/Item", "ItemSprites": [")" + p + R"(_a", ")" + p + R"(_b", ")" + p +
              R"(_c"], "SortLogicFlag": "LogicFlag0)" + std::to_string(firstFlag + i) + "\"}";
  }
  return "[" + plates + "]";
}

// Each spot has a child named Item, the path that Plates gives as ItemImage. The child covers the
// whole plate but is no tap target, so the tap goes to the plate.
std::string PlateSpots(const std::string& view, int count) {
  std::string spots;
  for (int i = 0; i < count; ++i)
    spots += std::string(i ? ", " : "") +
             Spot("/Game/Rooms/" + view, "Plate" + std::to_string(i), 100 + 150 * i, 400, "place",
                  R"({"name": "Item", "fill": true, "components": [{"type": "Image", "tapTarget": false}]})");
  return spots;
}

const std::string kFrame = R"([{"AnimeSprite": "f1", "Duration": 0.5}])";

// Sort: three plates (flags 011 to 013) for Item002, Item003, Item004; solved
// flag 010. GetSort: two plates (021, 022), solved flag 020, then Item006 to
// pick up. MoveSort: one plate (031), solved flag 030. Twin: two plates on one
// spot (041, 042).
std::string SortViews() {
  std::vector<std::string> views{
      View("Sort",
           R"({"type": "SortRoomManager", "defaultSprite": "s_default", "sortParams": )" + Plates("Sort", 3, 11) +
               R"(, "logicFlag": "LogicFlag010", "answers": ["Item002", "Item003", "Item004"], "animeParam": )" +
               kFrame + "}",
           PlateSpots("Sort", 3)),
      View("GetSort",
           R"({"type": "GetAfterSortRoomManager", "defaultSprite": "s_default", "sortParams": )" +
               Plates("GetSort", 2, 21) + R"(, "logicFlag": "LogicFlag020", "answers": ["Item002", "Item003"],
               "getParam": {"ItemType": "Item006", "BeforeSprite": "gs_before", "AfterSprite": "gs_after",
                            "GetButton": "/Game/Rooms/GetSort/GetSpot"}})",
           PlateSpots("GetSort", 2) + ", " + Spot("/Game/Rooms/GetSort", "GetSpot", 300, 700, "pickup")),
      View("MoveSort",
           R"({"type": "MoveAfterSortRoomManager", "defaultSprite": "s_default", "sortParams": )" +
               Plates("MoveSort", 1, 31) + R"(, "logicFlag": "LogicFlag030", "answers": ["Item002"], "animeParam": )" +
               kFrame + R"(, "destinationRoom": "/Game/Rooms/Lobby"})",
           PlateSpots("MoveSort", 1)),
      View("Twin",
           R"({"type": "OpenSortView", "sortParams": )" + Plates("Twin", 2, 41, "Plate0") +
               R"(, "logicFlag": "LogicFlag040", "answers": ["Item002", "Item003"]})",
           PlateSpots("Twin", 1)),
  };
  std::string joined;
  for (const auto& v : views) joined += (joined.empty() ? "" : ", ") + v;
  return joined;
}

class SortViewTest : public view_testing::ViewTest {
 protected:
  void RegisterTestTypes(engine::TypeRegistry& r) override { r.Add<OpenSortView>("OpenSortView", "SortRoomManager"); }
  void SetUp() override {
    ViewTest::SetUp();
    Boot(SortViews());
  }
  // An item lying on a plate, as the placement stores it.
  void Lay(LogicFlags plate, ItemTypes item) {
    // The flag holds the item's enum value: Item002 is 1, Item003 is 2. Flag and status belong
    // together; with the flag alone the item would lie on the plate without being marked as used.
    SetFlag(plate, static_cast<int>(item));
    Data().SaveItemStatus(item, ItemStatus::Used);
  }
  engine::Image& PlateImage(const std::string& view, int plate) {
    return Get<engine::Image>("/Game/Rooms/" + view + "/Plate" + std::to_string(plate) + "/Item");
  }
  // "" when the plate shows no item.
  std::string PlatePicture(const std::string& view, int plate) {
    const engine::Image& image = PlateImage(view, plate);
    // This is the image's own switch and says nothing of whether the plate is shown: a solved Sort
    // hides its plates and still shows the items.
    return image.shown ? image.sprite.id : "";
  }
};

// One tap on the first plate of Sort. Unlisted items are Item005 to Item010.
struct Placement {
  std::string name;
  // Raw flag value, so it can also hold what is no item, such as -1 or 1000.
  int plateBefore;
  std::vector<ItemTypes> held;  // in slot order
  ItemTypes selected;           // None: nothing selected
  int plateAfter;
  // Items to check after the tap; each must be in the bar exactly when its status is Belonging.
  std::vector<std::pair<ItemTypes, ItemStatus>> statuses;
  Sounds sounds;
  std::string picture;  // the plate's item picture afterwards; "" for none
};
std::ostream& operator<<(std::ostream& out, const Placement& c) { return out << c.name; }

class PlacementStep : public SortViewTest, public testing::WithParamInterface<Placement> {};

TEST_P(PlacementStep, OneTapOnAPlate) {
  const Placement& c = GetParam();
  // Values 1 to 49 are laid as items, with their status; 0, -1 and 1000 stand for no item, so only
  // the flag is set.
  if (c.plateBefore > 0 && c.plateBefore < 50) Lay(LogicFlags::LogicFlag011, static_cast<ItemTypes>(c.plateBefore));
  else SetFlag(LogicFlags::LogicFlag011, c.plateBefore);
  for (ItemTypes item : c.held) Give(item);
  Enter("/Game/Rooms/Sort");
  if (c.selected != I::None) Select(c.selected);
  TakeSounds();

  EXPECT_EQ(Tap("/Game/Rooms/Sort/Plate0"), "/Game/Rooms/Sort/Plate0");
  EXPECT_EQ(Flag(LogicFlags::LogicFlag011), c.plateAfter);
  for (const auto& [item, status] : c.statuses) {
    EXPECT_EQ(Status(item), status) << static_cast<int>(item);
    EXPECT_EQ(Items().HaveItem(item), status == ItemStatus::Belonging) << static_cast<int>(item);
  }
  EXPECT_EQ(TakeSounds(), c.sounds);
  EXPECT_EQ(PlatePicture("Sort", 0), c.picture);
  EXPECT_FALSE(Data().IsClearFlag(LogicFlags::LogicFlag010));
}

using St = ItemStatus;
// With one more item these fill the six slots. None of them is an answer in Sort, so its plates
// refuse them.
const std::vector<ItemTypes> kUnlistedFive{I::Item006, I::Item007, I::Item008, I::Item009, I::Item010};
// Appends, so the first list gets the lower slots: With({Item005}, kUnlistedFive) puts Item005 in
// slot 0 and Item010 in slot 5.
std::vector<ItemTypes> With(std::vector<ItemTypes> items, std::vector<ItemTypes> more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// A plate going from 1 to 2 means that Item002 returns to the bar and Item003 now lies there. With
// nothing selected, -1 turns into 0 with a sound though no item moves, whereas 0 and 1000 stay as
// they are, silently. With a full bar the plate changes only if the selected item is one it
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Sort, PlacementStep,
    testing::Values(
        Placement{"Place", 0, {I::Item002}, I::Item002, 1, {{I::Item002, St::Used}}, {"place"}, "p0_a"},
        Placement{"TakeBack", 1, {}, I::None, 0, {{I::Item002, St::Belonging}}, {"place"}, ""},
        Placement{"SwapWithOneSound", 1, {I::Item003}, I::Item003, 2,
                  {{I::Item002, St::Belonging}, {I::Item003, St::Used}}, {"place"}, "p0_b"},
        Placement{"UnlistedItemIgnored", 0, {I::Item005}, I::Item005, 0, {{I::Item005, St::Belonging}}, {}, ""},
        Placement{"NothingOnNothing", 0, {}, I::None, 0, {}, {}, ""},
        Placement{"MinusOneBecomesEmpty", -1, {}, I::None, 0, {}, {"place"}, ""},
        // A value that is no item (a damaged save) counts as an empty plate.
        Placement{"DamagedValueIsEmpty", 1000, {}, I::None, 1000, {}, {}, ""},
        Placement{"DamagedValueTakesAnItem", 1000, {I::Item002}, I::Item002, 1, {{I::Item002, St::Used}}, {"place"},
                  "p0_a"},
        // A full bar: taking back would lose the item, so the plate stays.
        Placement{"FullBarKeepsThePlate", 1, With({I::Item005}, kUnlistedFive), I::None, 1, {{I::Item002, St::Used}},
                  {}, "p0_a"},
        Placement{"FullBarUnlistedSelected", 1, With({I::Item005}, kUnlistedFive), I::Item005, 1,
                  {{I::Item002, St::Used}, {I::Item005, St::Belonging}}, {}, "p0_a"},
        // Placing first frees the slot the plate's item goes back into.
        Placement{"FullBarSwap", 1, With({I::Item003}, kUnlistedFive), I::Item003, 2,
                  {{I::Item002, St::Belonging}, {I::Item003, St::Used}}, {"place"}, "p0_b"}),
    [](const testing::TestParamInfo<Placement>& info) { return info.param.name; });

// What GetSort shows for its two plates, whether it is solved and whether its
// item was taken.
struct SortRedraw {
  std::string name;
  int plate0;
  int plate1;
  bool solved;
  bool taken;
  std::string picture;
  std::string item0, item1;  // plate pictures; "" for none
  bool platesShown;
  bool getSpotShown;
};

std::ostream& operator<<(std::ostream& out, const SortRedraw& r) { return out << r.name; }

class SortRedraws : public SortViewTest, public testing::WithParamInterface<SortRedraw> {};

TEST_P(SortRedraws, PictureAndShownObjects) {
  const SortRedraw& r = GetParam();
  // Only the flags are set, without marking the items as used: the redraw takes its plate pictures
  // from the flags.
  SetFlag(LogicFlags::LogicFlag021, r.plate0);
  SetFlag(LogicFlags::LogicFlag022, r.plate1);
  if (r.solved) Data().SaveFlagStatus(LogicFlags::LogicFlag020, LogicStatus::Clear);
  if (r.taken) Data().SaveItemStatus(I::Item006, ItemStatus::Used);
  Enter("/Game/Rooms/GetSort");
  EXPECT_EQ(Picture("/Game/Rooms/GetSort"), r.picture);
  EXPECT_EQ(PlatePicture("GetSort", 0), r.item0);
  EXPECT_EQ(PlatePicture("GetSort", 1), r.item1);
  EXPECT_EQ(Shown("/Game/Rooms/GetSort/Plate0"), r.platesShown);
  EXPECT_EQ(Shown("/Game/Rooms/GetSort/Plate1"), r.platesShown);
  EXPECT_EQ(Shown("/Game/Rooms/GetSort/GetSpot"), r.getSpotShown);
}

// Once solved, the pick-up pictures take over, and plates and items are hidden although the flags
// still hold 1 and 2. The pick-up spot shows only between solving and taking the item.
INSTANTIATE_TEST_SUITE_P(
    GetSort, SortRedraws,
    testing::Values(
        SortRedraw{"Empty", 0, 0, false, false, "s_default", "", "", true, false},
        // Each plate shows its own picture of the item lying on it.
        SortRedraw{"Items", 2, 1, false, false, "s_default", "p0_b", "p1_a", true, false},
        SortRedraw{"MinusOneAndDamaged", -1, 77, false, false, "s_default", "", "", true, false},
        SortRedraw{"Solved", 1, 2, true, false, "gs_before", "", "", false, true},
        SortRedraw{"SolvedAndTaken", 1, 2, true, true, "gs_after", "", "", false, false}),
    [](const testing::TestParamInfo<SortRedraw>& info) { return info.param.name; });

// With room in the bar the plate's item takes the first free slot before the
// selected one leaves its own.
TEST_F(SortViewTest, TheSwappedOutItemTakesTheFirstFreeSlotWhileTheBarHasRoom) {
  Lay(LogicFlags::LogicFlag011, I::Item002);
  Give(I::Item003);
  Give(I::Item006);
  Enter("/Game/Rooms/Sort");
  Select(I::Item003);
  Tap("/Game/Rooms/Sort/Plate0");
  // Item003 is in slot 0 and Item006 in slot 1, so the first free one is 2. Slot 0 is freed only
  // after Item002 has its place.
  EXPECT_EQ(Items().getItemIndex(I::Item002), 2);
  EXPECT_EQ(Items().getItemIndex(I::Item006), 1);
  EXPECT_EQ(Items().getItemIndex(I::Item003), -1);
  EXPECT_EQ(Flag(LogicFlags::LogicFlag011), static_cast<int>(I::Item003));
}

// A full bar places first: the freed slot takes the plate's item.
TEST_F(SortViewTest, TheSwappedOutItemTakesTheSlotOfThePlacedOne) {
  Lay(LogicFlags::LogicFlag011, I::Item002);
  // Item003 is given last and so sits in slot 5, the one slot that placing it frees.
  for (ItemTypes item : With(kUnlistedFive, {I::Item003})) Give(item);
  Enter("/Game/Rooms/Sort");
  Select(I::Item003);
  Tap("/Game/Rooms/Sort/Plate0");
  EXPECT_EQ(Items().getItemIndex(I::Item002), 5);
}

TEST_F(SortViewTest, AnItemThatBelongsOnNoPlateWigglesThePlateSilently) {
  Give(I::Item005);
  Enter("/Game/Rooms/Sort");
  Select(I::Item005);
  TakeSounds();
  Tap("/Game/Rooms/Sort/Plate0");
  // Three frames in, both wiggles are under way; after 0.4 seconds more the cut-out is hidden
  // again.
  Frames(3);
  const engine::GameObject& cutOut = At("/Game/Rooms/Sort/Plate0/CutOut");
  EXPECT_FALSE(cutOut.transform().localRotation.SameRotation(engine::Quat::Identity())) << "the plate as drawn turns";
  EXPECT_FALSE(At("/Game/Items/Slot0/Icon").transform().localRotation.SameRotation(engine::Quat::Identity()))
      << "and so does the refused item";
  EXPECT_EQ(TakeSounds(), Sounds{});
  EXPECT_EQ(Items().GetSelectedItem(), I::Item005) << "it stays selected";
  Wait(0.4f);
  EXPECT_FALSE(cutOut.ActiveSelf());
}

TEST_F(SortViewTest, TheLastRightItemSolvesWithTheRightSoundOnly) {
  // Two plates are already right, so the tap on the third is the one that solves.
  Lay(LogicFlags::LogicFlag011, I::Item002);
  Lay(LogicFlags::LogicFlag012, I::Item003);
  Give(I::Item004);
  Enter("/Game/Rooms/Sort");
  Select(I::Item004);
  TakeSounds();

  Tap("/Game/Rooms/Sort/Plate2");
  EXPECT_EQ(TakeSounds(), Sounds{"correct"});
  EXPECT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag010));
  EXPECT_TRUE(Locked());
  // While the animation runs, both the plates and their item pictures are hidden, so the frames
  // show without them.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown("/Game/Rooms/Sort/Plate" + std::to_string(i)));
    EXPECT_FALSE(PlateImage("Sort", i).shown);
  }

  Wait(0.5f);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Picture("/Game/Rooms/Sort"), "s_default");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown("/Game/Rooms/Sort/Plate" + std::to_string(i))) << "never tappable again";
  // The items come back together with the default picture, while the plates stay hidden. Each
  // plate draws its own item: plate 2 holds Item004, so p2_c.
  EXPECT_EQ(PlateImage("Sort", 0).sprite.id, "p0_a");
  EXPECT_EQ(PlateImage("Sort", 2).sprite.id, "p2_c");
  EXPECT_TRUE(PlateImage("Sort", 2).shown);

  Enter("/Game/Rooms/Lobby");
  Enter("/Game/Rooms/Sort");
  EXPECT_FALSE(Shown("/Game/Rooms/Sort/Plate0"));
  EXPECT_TRUE(PlateImage("Sort", 0).shown);
}

TEST_F(SortViewTest, TheRightItemsInTheWrongOrderDoNotSolve) {
  // All three items end up on plates, but as 4, 2, 3 instead of 2, 3, 4, so filling every plate is
  // not enough to solve.
  Lay(LogicFlags::LogicFlag011, I::Item004);
  Lay(LogicFlags::LogicFlag012, I::Item002);
  Give(I::Item003);
  Enter("/Game/Rooms/Sort");
  Select(I::Item003);
  TakeSounds();
  Tap("/Game/Rooms/Sort/Plate2");
  EXPECT_EQ(TakeSounds(), Sounds{"place"});
  EXPECT_FALSE(Data().IsClearFlag(LogicFlags::LogicFlag010));
  EXPECT_EQ(PlatePicture("Sort", 0), "p0_c");
  EXPECT_EQ(PlatePicture("Sort", 1), "p1_a");
  EXPECT_EQ(PlatePicture("Sort", 2), "p2_b");
  EXPECT_TRUE(Shown("/Game/Rooms/Sort/Plate2"));
}

TEST_F(SortViewTest, PlatesSurviveARestart) {
  Give(I::Item002);
  Give(I::Item003);
  Enter("/Game/Rooms/Sort");
  Select(I::Item002);
  Tap("/Game/Rooms/Sort/Plate0");
  Select(I::Item003);
  Tap("/Game/Rooms/Sort/Plate1");

  // Everything checked after this comes from what was stored: the plate pictures, and the items
  // missing from the bar.
  Restart();
  Enter("/Game/Rooms/Sort");
  EXPECT_EQ(PlatePicture("Sort", 0), "p0_a");
  EXPECT_EQ(PlatePicture("Sort", 1), "p1_b");
  EXPECT_FALSE(Items().HaveItem(I::Item002));
  EXPECT_FALSE(Items().HaveItem(I::Item003));
  Tap("/Game/Rooms/Sort/Plate1");
  EXPECT_TRUE(Items().HaveItem(I::Item003)) << "and can still be taken back";
}

TEST_F(SortViewTest, ASolvedGetAfterSortOffersItsItem) {
  Enter("/Game/Rooms/GetSort");
  EXPECT_EQ(Picture("/Game/Rooms/GetSort"), "s_default");
  EXPECT_FALSE(Shown("/Game/Rooms/GetSort/GetSpot"));

  // Stored after the room was drawn, so nothing has redrawn plate 0 yet; the tap reads the flag
  // itself and still finds the right item.
  Lay(LogicFlags::LogicFlag021, I::Item002);
  Give(I::Item003);
  Select(I::Item003);
  TakeSounds();
  Tap("/Game/Rooms/GetSort/Plate1");
  // This room has no animation in its JSON, so the pick-up picture and spot are there right after
  // the tap.
  EXPECT_EQ(TakeSounds(), Sounds{"correct"});
  EXPECT_EQ(Picture("/Game/Rooms/GetSort"), "gs_before");
  EXPECT_TRUE(Shown("/Game/Rooms/GetSort/GetSpot"));
  EXPECT_FALSE(Shown("/Game/Rooms/GetSort/Plate0"));
  EXPECT_FALSE(PlateImage("GetSort", 0).shown);

  Tap("/Game/Rooms/GetSort/GetSpot");
  EXPECT_EQ(Status(I::Item006), ItemStatus::Belonging);
  EXPECT_EQ(Picture("/Game/Rooms/GetSort"), "gs_after");
  EXPECT_FALSE(Shown("/Game/Rooms/GetSort/GetSpot"));
}

TEST_F(SortViewTest, ASolvedMoveAfterSortLeavesWithoutARedraw) {
  // One plate with one answer: a single placement solves the room.
  Give(I::Item002);
  Enter("/Game/Rooms/MoveSort");
  Select(I::Item002);
  Tap("/Game/Rooms/MoveSort/Plate0");
  EXPECT_EQ(CurrentView(), "/Game/Rooms/MoveSort");
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");
  EXPECT_EQ(Picture("/Game/Rooms/MoveSort"), "f1");
}

// (Both plates also register the handler, so a real tap on a shared spot
// reaches the search twice; one search is shown here.)
TEST_F(SortViewTest, ThePlateSearchDoesNotStopAtTheFirstMatch) {
  // The -1 on the second plate is a marker: a plate reached with nothing selected turns it into 0,
  // whereas a search that stopped early would leave it at -1.
  SetFlag(LogicFlags::LogicFlag042, -1);
  Give(I::Item002);
  Enter("/Game/Rooms/Twin");
  Select(I::Item002);
  // The first plate takes Item002, which leaves nothing selected for the second.
  Get<OpenSortView>("/Game/Rooms/Twin").OnSortClicked(Get<EventButton>("/Game/Rooms/Twin/Plate0"));
  EXPECT_EQ(Flag(LogicFlags::LogicFlag041), 1);
  EXPECT_EQ(Flag(LogicFlags::LogicFlag042), 0) << "the second plate was reached too";
}

}  // namespace
