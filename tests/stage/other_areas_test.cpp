/*
 * Checks how the views of the V02 and V03 areas look and react for a given progress. The display
 * tables hand each row to the fixture's Check(), which starts a game, writes the row's item
 * statuses and flags, enters the view and compares the picture and the objects the row lists. The
 * other tests walk a view by hand, tapping, waiting for animations, and leaving through the Lobby
 * to have the view drawn again from changed progress. The save data ties these steps together, so
 * progress has to be written before the view is entered. The last suite counts tap handlers, for
 * some V01 views as well.
 */
#include <gtest/gtest.h>

#include "game/rooms/event_button.h"
#include "tests/stage/stage_test_support.h"

namespace {

using stage_testing::Display;
using stage_testing::kClear;
using stage_testing::StageTest;
using view_testing::Sounds;
using S = ItemStatus;

using stage_testing::I;
using stage_testing::F;

class OtherAreasDisplay : public stage_testing::DisplayTest {};

// Objects a row leaves out are not checked, so a row may name just the ones its case is about.
// RowName puts the view before the row's name, which keeps test names unique where two views share
// one: "lemonTaken" in the SmallRoom table becomes V03_lemonTaken and V03_01_lemonTaken.
TEST_P(OtherAreasDisplay, PictureAndObjects) { Check(); }

// The fixture's fireplace-room chest uses LogicFlag005/006 for its drawers.
INSTANTIATE_TEST_SUITE_P(
    GreenChest, OtherAreasDisplay,
    testing::Values(
        // The base's panels are never touched: they keep their scene state.
        Display{"locked", "V02_01_01", {}, "green_shut",
                {{"Lock", true}, {"Pick", false}, {"BeforeUI", true}, {"AfterUI", true}}},
        Display{"heldBeforeTheLock", "V02_01_01", {{{I(7), S::Belonging}}, {}}, "green_empty",
                {{"Lock", true}, {"Pick", false}}},
        Display{"unlocked", "V02_01_01", {{}, {{F(8), kClear}}}, "green_open",
                {{"Lock", false}, {"Pick", true}, {"BeforeUI", true}, {"AfterUI", true}}},
        Display{"taken", "V02_01_01", {{{I(7), S::Used}}, {{F(8), kClear}}}, "green_empty",
                {{"Lock", false}, {"Pick", false}}}),
    stage_testing::RowName);

// In V02_02_02_02 the picture is the same in each row, so progress can be read there from the
// objects alone. The three parts are independent: flag 5 swaps the Top pair, flag 6 the Btm pair,
// and item 22 being Used swaps Key for Open. That is why "bottomSolved" still expects TopBefore.
INSTANTIATE_TEST_SUITE_P(
    Doors, OtherAreasDisplay,
    testing::Values(Display{"unsolved", "V02_02_01", {}, "navy_door", {{"Door", false}, {"Puzzle", true}}},
                    Display{"solved", "V02_02_01", {{}, {{F(11), kClear}}}, "navy_door", {{"Door", true}, {"Puzzle", false}}},
                    Display{"fresh", "V02_02_02_02", {}, "v02020202",
                            {{"TopBefore", true}, {"TopAfter", false}, {"Key", true}, {"Open", false}, {"BtmBefore", true},
                             {"BtmAfter", false}}},
                    // The entrance chest's key opens nothing here.
                    Display{"otherKeyUsed", "V02_02_02_02", {{{I(2), S::Used}}, {}}, "v02020202",
                            {{"Key", true}, {"Open", false}}},
                    Display{"keyUsedTopSolved", "V02_02_02_02", {{{I(22), S::Used}}, {{F(5), kClear}}}, "v02020202",
                            {{"TopBefore", false}, {"TopAfter", true}, {"Key", false}, {"Open", true}, {"BtmBefore", true},
                             {"BtmAfter", false}}},
                    Display{"bottomSolved", "V02_02_02_02", {{}, {{F(6), kClear}}}, "v02020202",
                            {{"TopBefore", true}, {"BtmBefore", false}, {"BtmAfter", true}}}),
    stage_testing::RowName);

// Item 18 Used decides the picture before item 15 is looked at. Woods goes once 15 is Used, Match
// needs 15 Used and 18 not, and Floor follows 18 alone. On the fence, Pencil needs 23 Used, and
// holding item 24 is already enough to remove it. The Bare rows list no objects, so they check
// that the picture is still right in a view whose optional objects are unset.
INSTANTIATE_TEST_SUITE_P(
    Fireplace, OtherAreasDisplay,
    testing::Values(
        Display{"empty", "V02_03_03", {}, "fire_empty", {{"Woods", true}, {"Match", false}, {"Floor", false}}},
        Display{"woods", "V02_03_03", {{{I(15), S::Used}}, {}}, "fire_wood",
                {{"Woods", false}, {"Match", true}, {"Floor", false}}},
        Display{"lit", "V02_03_03", {{{I(15), S::Used}, {I(18), S::Used}}, {}}, "fire_lit",
                {{"Woods", false}, {"Match", false}, {"Floor", true}}},
        // Off the chain the match still wins the picture; its spot needs the wood.
        Display{"matchWithoutWoods", "V02_03_03", {{{I(18), S::Used}}, {}}, "fire_lit",
                {{"Woods", true}, {"Match", false}, {"Floor", true}}},
        Display{"bareEmpty", "V02_03_03_Bare", {}, "fire_empty", {}},
        Display{"bareWoods", "V02_03_03_Bare", {{{I(15), S::Used}}, {}}, "fire_wood", {}},
        Display{"fenceShut", "V02_03_03_02", {}, "fence_shut", {{"Screw", true}, {"Pencil", false}, {"Out", false}}},
        Display{"fenceOpen", "V02_03_03_02", {{{I(23), S::Used}}, {}}, "fence_open",
                {{"Screw", false}, {"Pencil", true}, {"Out", true}}},
        Display{"pencilTaken", "V02_03_03_02", {{{I(23), S::Used}, {I(24), S::Belonging}}, {}}, "ladder_empty",
                {{"Screw", false}, {"Pencil", false}, {"Out", true}}}),
    stage_testing::RowName);

// Every row of the desk's table, each condition both ways: dart 009, lemon
// tea 014, pencil 024.
const std::vector<std::string> kDeskObjects{"ZoomBalloon", "Sleeper", "Balloon", "Tea",
                                            "Erasers",     "BalloonPen", "Pen",  "Drawing"};

// Starts with every desk object hidden and then turns on the named ones, so a row also fails when
// an object it did not name is showing. The names must match the view's children exactly: a name
// outside kDeskObjects is added to the map as one more object expected to be shown.
stage_testing::Objects DeskShows(std::initializer_list<const char*> shown) {
  stage_testing::Objects objects;
  for (const auto& name : kDeskObjects) objects[name] = false;
  for (const char* name : shown) objects[name] = true;
  return objects;
}

// The picture goes by the furthest item Used: 24 gives desk5, else 14 gives desk4, else 9 gives
// desk2, else desk1. The objects test their own conditions instead, so the rows off the chain mix
// stages: with 14 Used but not 9, the sleeper's pair is still there beside Erasers, BalloonPen and
// Pen, while the picture is already desk4.
INSTANTIATE_TEST_SUITE_P(
    Desk, OtherAreasDisplay,
    testing::Values(
        Display{"asleep", "V02_04_02", {}, "desk1", DeskShows({"ZoomBalloon", "Sleeper"})},
        // Held is not enough: the dart must have broken the balloon.
        Display{"dartHeld", "V02_04_02", {{{I(9), S::Belonging}}, {}}, "desk1", DeskShows({"ZoomBalloon", "Sleeper"})},
        Display{"dart", "V02_04_02", {{{I(9), S::Used}}, {}}, "desk2", DeskShows({"Balloon", "Tea"})},
        Display{"tea", "V02_04_02", {{{I(9), S::Used}, {I(14), S::Used}}, {}}, "desk4",
                DeskShows({"Erasers", "BalloonPen", "Pen"})},
        Display{"pencil", "V02_04_02", {{{I(9), S::Used}, {I(14), S::Used}, {I(24), S::Used}}, {}}, "desk5",
                DeskShows({"Erasers", "Drawing"})},
        Display{"teaWithoutDart", "V02_04_02", {{{I(14), S::Used}}, {}}, "desk4",
                DeskShows({"ZoomBalloon", "Sleeper", "Erasers", "BalloonPen", "Pen"})},
        Display{"pencilWithoutTea", "V02_04_02", {{{I(24), S::Used}}, {}}, "desk5",
                DeskShows({"ZoomBalloon", "Sleeper", "Drawing"})},
        Display{"bareAsleep", "V02_04_02_Bare", {}, "desk1", {}},
        Display{"barePencil", "V02_04_02_Bare", {{{I(24), S::Used}}, {}}, "desk5", {}}),
    stage_testing::RowName);

// The two items count differently in V03: the nippers, item 20, must be Used, while the lemon,
// item 10, is gone from the picture whether held or Used. With both, room3_bag wins. In V03_01 the
// Lock needs the lemon taken and flag 12 unset; the Teacup needs flag 12 set and item 11 not yet
// taken, whatever the lemon's state.
INSTANTIATE_TEST_SUITE_P(
    SmallRoom, OtherAreasDisplay,
    testing::Values(
        Display{"fresh", "V03", {}, "room3", {}},
        Display{"nippersHeld", "V03", {{{I(20), S::Belonging}}, {}}, "room3", {}},
        Display{"lemonTaken", "V03", {{{I(10), S::Belonging}}, {}}, "room3_nolemon", {}},
        Display{"lemonCut", "V03", {{{I(10), S::Used}}, {}}, "room3_nolemon", {}},
        Display{"bagFreed", "V03", {{{I(20), S::Used}}, {}}, "room3_bag", {}},
        Display{"bagFreedAndLemonTaken", "V03", {{{I(20), S::Used}, {I(10), S::Used}}, {}}, "room3_bag", {}},
        Display{"lemonOnTheBox", "V03_01", {}, "box_lemon", {{"Lemon", true}, {"Lock", false}, {"Teacup", false}}},
        Display{"lemonTaken", "V03_01", {{{I(10), S::Belonging}}, {}}, "box_nolemon",
                {{"Lemon", false}, {"Lock", true}, {"Teacup", false}}},
        Display{"unlocked", "V03_01", {{{I(10), S::Belonging}}, {{F(12), kClear}}}, "box_open",
                {{"Lemon", false}, {"Lock", false}, {"Teacup", true}}},
        Display{"teacupTaken", "V03_01", {{{I(10), S::Used}, {I(11), S::Belonging}}, {{F(12), kClear}}}, "box_empty",
                {{"Lemon", false}, {"Lock", false}, {"Teacup", false}}},
        Display{"unlockedWithTheLemonThere", "V03_01", {{}, {{F(12), kClear}}}, "box_open",
                {{"Lemon", true}, {"Lock", false}, {"Teacup", true}}}),
    stage_testing::RowName);

using OtherAreasTest = StageTest;

// The open lid belongs to the visit, the knife to the save. On the second visit the lid is shut
// again, but lifting it shows tray_empty, because item 8 is already held.
TEST_F(OtherAreasTest, TheLidIsShutOnEveryVisit) {
  StartGame();
  const std::string lid = Child("V02_01_01_01", "Lid");
  const std::string knife = Child("V02_01_01_01", "Knife");
  EnterView("V02_01_01_01");
  EXPECT_EQ(ViewPicture("V02_01_01_01"), "tray_shut");
  EXPECT_FALSE(Shown(knife));

  EXPECT_EQ(Tap(lid), lid);
  EXPECT_EQ(TakeSounds(), Sounds{"lid"});
  EXPECT_EQ(ViewPicture("V02_01_01_01"), "tray_full");
  EXPECT_FALSE(Shown(lid));
  EXPECT_EQ(Tap(knife), knife);
  EXPECT_EQ(Status(I(8)), S::Belonging);
  EXPECT_EQ(ViewPicture("V02_01_01_01"), "tray_empty");

  EnterView("Lobby");
  EnterView("V02_01_01_01");
  EXPECT_EQ(ViewPicture("V02_01_01_01"), "tray_shut");
  EXPECT_TRUE(Shown(lid));
  Tap(lid);
  EXPECT_EQ(ViewPicture("V02_01_01_01"), "tray_empty");
  EXPECT_FALSE(Shown(knife));
}

// The flag is set once and both visits behave alike, so going through the door does not use up the
// solved state. The arrival picture is room3 because neither the lemon nor the nippers have been
// touched.
TEST_F(OtherAreasTest, EveryTapOnTheSolvedDoorPlaysTheOpeningAndMovesOn) {
  StartGame();
  SetFlag(F(11), kClear);
  for (int visit = 0; visit < 2; ++visit) {
    EnterView("V02_02_01");
    EXPECT_EQ(Tap(Child("V02_02_01", "Door")), Child("V02_02_01", "Door"));
    // The outer parentheses keep the comma between the two sounds from splitting the macro's
    // arguments; a list of one sound needs none.
    EXPECT_EQ(TakeSounds(), (Sounds{"knock", "creak"}));
    EXPECT_EQ(ViewPicture("V02_02_01"), "door1");
    EXPECT_TRUE(Locked());
    Wait(1.0f);
    EXPECT_EQ(CurrentView(), Room("V03"));
    EXPECT_EQ(ViewPicture("V03"), "room3");
    EXPECT_FALSE(Locked());
  }
}

// The match spot is not there to tap before the firewood is in.
TEST_F(OtherAreasTest, FirewoodFirstThenTheLitMatch) {
  StartGame();
  Give(I(15));
  Give(I(18));
  EnterView("V02_03_03");
  Select(I(18));
  Tap(Child("V02_03_03", "Woods"));
  EXPECT_EQ(Status(I(18)), S::Belonging);
  EXPECT_FALSE(Shown(Child("V02_03_03", "Match")));

  Select(I(15));
  Tap(Child("V02_03_03", "Woods"));
  EXPECT_EQ(Status(I(15)), S::Used);
  // The status changes on the tap itself, but the spots are compared after the animation has had
  // time to end.
  Wait(0.5f);
  EXPECT_TRUE(Shown(Child("V02_03_03", "Match")));
  EXPECT_FALSE(Shown(Child("V02_03_03", "Floor")));

  Select(I(18));
  Tap(Child("V02_03_03", "Match"));
  Wait(0.5f);
  EXPECT_EQ(ViewPicture("V02_03_03"), "fire_lit");
  EXPECT_TRUE(Shown(Child("V02_03_03", "Floor")));
}

TEST_F(OtherAreasTest, TheDreamCanBeReplayedUntilTheDartIsUsed) {
  StartGame();
  const std::string sleeper = Child("V02_04_02", "Sleeper");
  EnterView("V02_04_02");
  for (int tap = 0; tap < 2; ++tap) {
    EXPECT_EQ(Tap(sleeper), sleeper);
    EXPECT_EQ(TakeSounds(), (Sounds{"snore", "snore"}));
    EXPECT_EQ(ViewPicture("V02_04_02"), "dream1");
    Wait(1.0f);
    EXPECT_EQ(ViewPicture("V02_04_02"), "desk1");
  }
  // Written straight to the save, so the view has to be left and entered again to be drawn from
  // it.
  Data().SaveItemStatus(I(9), S::Used);
  EnterView("Lobby");
  EnterView("V02_04_02");
  EXPECT_FALSE(Shown(sleeper));
}

// Only a dream watched to its end counts as seen; another animation of the
// view (the tea) stores nothing.
TEST_F(OtherAreasTest, ADreamSeenToItsEndIsStored) {
  StartGame();
  // The Tea spot is shown once the dart is Used and the tea is not.
  Data().SaveItemStatus(I(9), S::Used);
  Give(I(14));
  EnterView("V02_04_02");
  Select(I(14));
  Tap(Child("V02_04_02", "Tea"));
  Wait(1.0f);
  EXPECT_EQ(Flag(LogicFlags::LogicFlag017), 0) << "the tea is no dream";

  // Brings the Sleeper back for the second half. The tea stays Used, which does not matter here,
  // as the Sleeper depends on item 9 alone.
  Data().SaveItemStatus(I(9), S::None);
  EnterView("Lobby");
  EnterView("V02_04_02");
  Tap(Child("V02_04_02", "Sleeper"));
  Wait(0.5f);
  EXPECT_EQ(Flag(LogicFlags::LogicFlag017), 0) << "still dreaming";
  // 0.5 and 0.6 add up to 1.1 seconds, past the end of a dream that the replay test finds finished
  // after 1.0.
  Wait(0.6f);
  EXPECT_EQ(Flag(LogicFlags::LogicFlag017), kClear);
}

// The balloons go as the gift's animation starts, before any redraw.
TEST_F(OtherAreasTest, GivingTheTeaHidesTheBalloonForItsAnimation) {
  StartGame();
  Data().SaveItemStatus(I(9), S::Used);
  Give(I(14));
  EnterView("V02_04_02");
  // Makes sure the balloon was there, so that its absence after the tap is the tap's doing.
  EXPECT_TRUE(Shown(Child("V02_04_02", "Balloon")));
  Select(I(14));
  Tap(Child("V02_04_02", "Tea"));
  EXPECT_EQ(ViewPicture("V02_04_02"), "sip");
  EXPECT_FALSE(Shown(Child("V02_04_02", "Balloon")));
  Wait(0.5f);
  EXPECT_EQ(ViewPicture("V02_04_02"), "desk4");
  EXPECT_TRUE(Shown(Child("V02_04_02", "BalloonPen")));
}

TEST_F(OtherAreasTest, TheLemonComesFirstThenTheLockThenTheTeacup) {
  StartGame();
  EnterView("V03_01");
  // Under the lemon the lock cannot turn: a tap on it is refused, silently, but seen.
  const std::string blocked = Child("V03_01", "BlockedLock");
  EXPECT_EQ(Tap(blocked), blocked);
  EXPECT_EQ(TakeSounds(), Sounds{});
  EXPECT_TRUE(Shown(blocked + "/CutOut"));
  Wait(0.5f);
  EXPECT_FALSE(Shown(blocked + "/CutOut"));
  EXPECT_EQ(Tap(Child("V03_01", "Lemon")), Child("V03_01", "Lemon"));
  EXPECT_EQ(Status(I(10)), S::Belonging);
  EXPECT_EQ(ViewPicture("V03_01"), "take_lemon");
  Wait(0.5f);
  EXPECT_TRUE(Shown(Child("V03_01", "Lock")));
  EXPECT_FALSE(Shown(blocked));
  // Stands for solving the lock, which this test does not play through; the new visit then draws
  // the box open.
  SetFlag(F(12), kClear);
  EnterView("Lobby");
  EnterView("V03_01");
  EXPECT_EQ(Tap(Child("V03_01", "Teacup")), Child("V03_01", "Teacup"));
  EXPECT_EQ(Status(I(11)), S::Belonging);
  EXPECT_EQ(ViewPicture("V03_01"), "box_empty");
}

// A tap reaches the current view only: each spot carries exactly one
// handler while its view is shown and none once it is left.
struct SpotsOfView {
  std::string view;
  std::vector<std::string> spots;
};

class HandlerRegistration : public StageTest, public testing::WithParamInterface<SpotsOfView> {};

TEST_P(HandlerRegistration, OneHandlerPerSpotWhileShownNoneAfter) {
  const SpotsOfView& v = GetParam();
  StartGame();
  // The second visit catches a handler that is added on entering but not removed on leaving, since
  // the count would then be 2. Hidden spots are counted too: in a fresh game V03_01 does not show
  // its Teacup, yet one handler is expected on it.
  for (int visit = 0; visit < 2; ++visit) {
    EnterView(v.view);
    for (const auto& spot : v.spots) EXPECT_EQ(Get<EventButton>(Child(v.view, spot)).Clicked.Count(), 1u) << spot;
    EnterView("Lobby");
    for (const auto& spot : v.spots) EXPECT_EQ(Get<EventButton>(Child(v.view, spot)).Clicked.Count(), 0u) << spot;
  }
}

// The view serves as the test's name, so each view may have one row here, and its name may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Views, HandlerRegistration,
    testing::Values(SpotsOfView{"V01_01_01_01", {"Switch"}}, SpotsOfView{"V01_01_01_02", {"Gear1", "Gear2"}},
                    SpotsOfView{"V01_02_02", {"Sugar", "Talk", "SugarReplay", "Teacup"}},
                    SpotsOfView{"V01_04_03", {"Talk", "Scissors", "Cloak", "Glass", "Candy"}},
                    SpotsOfView{"V02_01_01", {"Pick"}}, SpotsOfView{"V02_01_01_01", {"Knife", "Lid"}},
                    SpotsOfView{"V02_02_01", {"Door"}}, SpotsOfView{"V02_03_03", {"Woods", "Match"}},
                    SpotsOfView{"V02_03_03_02", {"Pencil", "Screw"}},
                    SpotsOfView{"V02_04_02", {"Sleeper", "Tea", "Pen"}}, SpotsOfView{"V03_01", {"Lemon", "Teacup"}}),
    [](const testing::TestParamInfo<SpotsOfView>& info) { return info.param.view; });

}  // namespace
