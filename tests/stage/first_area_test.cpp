/*
 * Checks the first area's views in two ways. Display rows set stored item statuses and flags, then
 * compare the picture and the visible objects of one view; the TEST_F and TEST_P bodies play by
 * tapping, waiting and reading back what was stored. TakeSounds() empties the list it returns, so
 * a call right before a tap limits the next check to that tap. Statuses and flags written directly
 * are set before a view is entered, or followed by a trip to the Lobby and back, so that the view
 * is drawn from them.
 */
#include <gtest/gtest.h>

#include "tests/stage/stage_test_support.h"

namespace {

using stage_testing::Display;
using stage_testing::kClear;
using stage_testing::StageTest;
using view_testing::Sounds;
using S = ItemStatus;

using stage_testing::I;
using stage_testing::F;

// Adds nothing to DisplayTest but a suite name, under which the Gears, Chests, TableMouse and Sofa
// tables all run the same body.
class FirstAreaDisplay : public stage_testing::DisplayTest {};

TEST_P(FirstAreaDisplay, PictureAndObjects) { Check(); }

// The fixture's flags: LogicFlag001/002 the entrance chest's drawers,
// LogicFlag003/004 the first room's chest's, LogicFlag020 the talk at the
// table, LogicFlag021 the talk on the sofa.
INSTANTIATE_TEST_SUITE_P(
    Gears, FirstAreaDisplay,
    testing::Values(Display{"none", "V01_01_01_02", {}, "gears_off", {{"Gear1", true}, {"Gear2", true}}},
                    Display{"heldOnly", "V01_01_01_02", {{{I(3), S::Belonging}, {I(4), S::Belonging}}, {}}, "gears_off",
                            {{"Gear1", true}, {"Gear2", true}}},
                    Display{"first", "V01_01_01_02", {{{I(3), S::Used}}, {}}, "gears_1", {{"Gear1", false}, {"Gear2", true}}},
                    Display{"second", "V01_01_01_02", {{{I(4), S::Used}}, {}}, "gears_2", {{"Gear1", true}, {"Gear2", false}}},
                    Display{"both", "V01_01_01_02", {{{I(3), S::Used}, {I(4), S::Used}}, {}}, "gears_on",
                            {{"Gear1", false}, {"Gear2", false}}}),
    stage_testing::RowName);

// In V01_01_02 the drawers follow F(3) and F(4), in V01_03_03 F(1) and F(2). Key and Open follow
// I(2) instead: held, it leaves Key shown; Used, it swaps Key for Open without touching either
// drawer. Both views have rows called "fresh" and "bottom", and googletest needs unique names, so
// RowName has to tell them apart by more than the row's name.
INSTANTIATE_TEST_SUITE_P(
    Chests, FirstAreaDisplay,
    testing::Values(
        Display{"fresh", "V01_01_02", {}, "",
                {{"TopBefore", true}, {"TopAfter", false}, {"BtmBefore", true}, {"BtmAfter", false}}},
        Display{"top", "V01_01_02", {{}, {{F(3), kClear}}}, "",
                {{"TopBefore", false}, {"TopAfter", true}, {"BtmBefore", true}, {"BtmAfter", false}}},
        // Solved means exactly Clear.
        Display{"topOtherStatus", "V01_01_02", {{}, {{F(3), 100}}}, "", {{"TopBefore", true}, {"TopAfter", false}}},
        Display{"bottom", "V01_01_02", {{}, {{F(4), kClear}}}, "",
                {{"TopBefore", true}, {"TopAfter", false}, {"BtmBefore", false}, {"BtmAfter", true}}},
        Display{"fresh", "V01_03_03", {}, "v010303",
                {{"TopBefore", true}, {"TopAfter", false}, {"Key", true}, {"Open", false}, {"BtmBefore", true},
                 {"BtmAfter", false}}},
        Display{"keyHeld", "V01_03_03", {{{I(2), S::Belonging}}, {{F(1), kClear}}}, "v010303",
                {{"TopBefore", false}, {"TopAfter", true}, {"Key", true}, {"Open", false}, {"BtmBefore", true},
                 {"BtmAfter", false}}},
        // Used on the keyhole view: the chest follows on its next redraw.
        Display{"keyUsed", "V01_03_03", {{{I(2), S::Used}}, {}}, "v010303",
                {{"TopBefore", true}, {"Key", false}, {"Open", true}, {"BtmBefore", true}}},
        Display{"bottom", "V01_03_03", {{}, {{F(2), kClear}}}, "v010303",
                {{"TopBefore", true}, {"Key", true}, {"BtmBefore", false}, {"BtmAfter", true}}}),
    stage_testing::RowName);

// The picture turns on I(1) alone: table_after once it is Used, table_before otherwise. Sugar also
// needs the talk, F(20), which is why "teacupHeld" keeps it hidden. TeacupWish shows from the
// moment I(1) is Used until I(11) is Used too. F(3), which ends the replay, is the same flag that
// opens the top drawer in V01_01_02.
INSTANTIATE_TEST_SUITE_P(
    TableMouse, FirstAreaDisplay,
    testing::Values(
        Display{"fresh", "V01_02_02", {}, "table_before",
                {{"Talk", true}, {"Balloon", false}, {"Sugar", false}, {"SugarReplay", false}, {"MouseReplay", false},
                 {"Teacup", false}, {"TeacupWish", false}, {"AfterUI", false}}},
        Display{"talked", "V01_02_02", {{{I(1), S::Belonging}}, {{F(20), kClear}}}, "table_before",
                {{"Talk", false}, {"Balloon", true}, {"Sugar", true}, {"SugarReplay", false}, {"MouseReplay", false},
                 {"Teacup", false}, {"TeacupWish", false}}},
        // The mouse replays the order as the cup does, and wishes for the teacup.
        Display{"sugarGiven", "V01_02_02", {{{I(1), S::Used}}, {{F(20), kClear}}}, "table_after",
                {{"Talk", false}, {"Balloon", false}, {"Sugar", false}, {"SugarReplay", true}, {"MouseReplay", true},
                 {"TeacupWish", true}, {"AfterUI", true}}},
        // Once the sugar-order puzzle is solved the replay is gone for good.
        Display{"sugarOrderSolved", "V01_02_02", {{{I(1), S::Used}}, {{F(20), kClear}, {F(3), kClear}}},
                "table_after", {{"SugarReplay", false}, {"MouseReplay", false}, {"TeacupWish", true}}},
        // The teacup does not wait for the talk.
        Display{"teacupHeld", "V01_02_02", {{{I(11), S::Belonging}}, {}}, "table_before",
                {{"Talk", true}, {"Sugar", false}, {"Teacup", true}, {"TeacupWish", false}}},
        Display{"teacupGiven", "V01_02_02", {{{I(1), S::Used}, {I(11), S::Used}, {I(13), S::Belonging}}, {}},
                "table_after", {{"Teacup", false}, {"TeacupWish", false}}}),
    stage_testing::RowName);

// Every row of the sofa's table, each condition both ways. Items: scissors
// 006, cloak 016, glass 019, candy 021, lit match 018, nippers 020; the door's
// puzzle is LogicFlag011.
const std::vector<std::string> kSofaObjects{"Talk",  "Balloon", "Scissors", "Box",       "Cap",       "Cloak",
                                            "Buttons", "Glass", "Paper",    "Candy",     "CloakWish", "GlassWish",
                                            "CandyWish"};

// Builds a complete expectation: each name in kSofaObjects starts hidden and the listed ones are
// then turned on. A row therefore also fails when an object it does not mention appears. For
// example, SofaShows({"Talk"}) expects Talk shown and the twelve others hidden.
stage_testing::Objects SofaShows(std::initializer_list<const char*> shown) {
  stage_testing::Objects objects;
  for (const auto& name : kSofaObjects) objects[name] = false;
  for (const char* name : shown) objects[name] = true;
  return objects;
}

const std::pair<LogicFlags, int> kTalked{F(21), kClear};
const std::pair<LogicFlags, int> kDoorSolved{F(11), kClear};

// The picture follows the furthest gift, whatever came before it: I(6) gives sofa2, I(16) sofa3,
// I(19) sofa5, and obtaining I(20) sofa4. "bareGlass" shows this, with I(19) alone giving sofa5.
// F(11) swaps Cap for Cloak, so "cloakBeforeTheDoor" still has Cap beside Buttons. The wishes move
// on from cloak to glass to candy as each gift is Used, and they need the talk:
// "untalkedWithGifts" has Candy but no CandyWish.
INSTANTIATE_TEST_SUITE_P(
    Sofa, FirstAreaDisplay,
    testing::Values(
        Display{"fresh", "V01_04_03", {}, "sofa1", SofaShows({"Talk"})},
        Display{"talked", "V01_04_03", {{}, {kTalked}}, "sofa1", SofaShows({"Balloon", "Scissors"})},
        Display{"scissors", "V01_04_03", {{{I(6), S::Used}}, {kTalked}}, "sofa2", SofaShows({"Box", "Cap", "CloakWish"})},
        Display{"doorSolved", "V01_04_03", {{{I(6), S::Used}}, {kTalked, kDoorSolved}}, "sofa2",
                SofaShows({"Box", "Cloak", "CloakWish"})},
        Display{"cloak", "V01_04_03", {{{I(6), S::Used}, {I(16), S::Used}}, {kTalked, kDoorSolved}}, "sofa3",
                SofaShows({"Box", "Buttons", "GlassWish"})},
        Display{"litMatch", "V01_04_03",
                {{{I(6), S::Used}, {I(16), S::Used}, {I(18), S::Belonging}}, {kTalked, kDoorSolved}}, "sofa3",
                SofaShows({"Box", "Glass", "GlassWish"})},
        // Obtained, not held: the glass spot stays once the match is burnt.
        Display{"litMatchUsedUp", "V01_04_03",
                {{{I(6), S::Used}, {I(16), S::Used}, {I(18), S::Used}}, {kTalked, kDoorSolved}}, "sofa3",
                SofaShows({"Box", "Glass", "GlassWish"})},
        Display{"glass", "V01_04_03",
                {{{I(6), S::Used}, {I(16), S::Used}, {I(18), S::Used}, {I(19), S::Used}}, {kTalked, kDoorSolved}},
                "sofa5", SofaShows({"Box", "Paper", "CandyWish"})},
        Display{"nippers", "V01_04_03",
                {{{I(6), S::Used}, {I(16), S::Used}, {I(18), S::Used}, {I(19), S::Used}, {I(20), S::Belonging}},
                 {kTalked, kDoorSolved}},
                "sofa4", SofaShows({"Box", "Candy", "CandyWish"})},
        Display{"candy", "V01_04_03",
                {{{I(6), S::Used}, {I(16), S::Used}, {I(18), S::Used}, {I(19), S::Used}, {I(20), S::Used},
                  {I(21), S::Used}},
                 {kTalked, kDoorSolved}},
                "sofa4", SofaShows({"Box"})},
        // Off the chain: the talk gates the scissors, cloak, buttons and glass
        // rows but not the box, paper and candy rows.
        Display{"untalkedWithGifts", "V01_04_03",
                {{{I(6), S::Used}, {I(16), S::Used}, {I(19), S::Used}, {I(20), S::Belonging}}, {kDoorSolved}},
                "sofa4", SofaShows({"Talk", "Box", "Candy"})},
        Display{"cloakBeforeTheDoor", "V01_04_03", {{{I(6), S::Used}, {I(16), S::Used}}, {kTalked}}, "sofa3",
                SofaShows({"Box", "Cap", "Buttons", "GlassWish"})},
        // Nothing optional set: only the picture follows.
        Display{"bareFresh", "V01_04_03_Bare", {}, "sofa1", {}},
        Display{"bareGlass", "V01_04_03_Bare", {{{I(19), S::Used}}, {}}, "sofa5", {}}),
    stage_testing::RowName);

using FirstAreaTest = StageTest;

// Passes AsStored on each start, so that the stored flag decides whether the opening plays.
TEST_F(FirstAreaTest, OpeningPlaysUntilItHasOnceRunToItsEnd) {
  StartGame(Opening::AsStored);
  EXPECT_EQ(CurrentView(), Room("V01_01"));
  EXPECT_EQ(ViewPicture("V01_01"), "opening1");
  EXPECT_TRUE(Locked());

  // Stopped mid-way: the next session plays it again.
  RestartGame(Opening::AsStored);
  EXPECT_EQ(ViewPicture("V01_01"), "opening1");
  // Still 0, because the first session was cut off before the last frame; the flag is not written
  // when the opening begins.
  EXPECT_EQ(Flag(LogicFlags::LogicFlag018), 0);
  // Each opening picture lasts half a second: opening1 until 0.5 s, opening2 until 1.0 s. The flag
  // and the unlocked screen are expected together with the room's own picture, not earlier.
  Wait(0.5f);
  EXPECT_EQ(ViewPicture("V01_01"), "opening2");
  Wait(0.5f);
  EXPECT_EQ(ViewPicture("V01_01"), "v0101");
  EXPECT_EQ(Flag(LogicFlags::LogicFlag018), kClear);
  EXPECT_FALSE(Locked());

  // Coming back within the session and starting a new one are checked separately, as both must
  // skip the opening.
  EnterView("Lobby");
  EnterView("V01_01");
  EXPECT_EQ(ViewPicture("V01_01"), "v0101");
  RestartGame(Opening::AsStored);
  EXPECT_EQ(ViewPicture("V01_01"), "v0101");
  EXPECT_FALSE(Locked());
  EXPECT_EQ(TakeSounds(), Sounds{});
}

// One press of the switch: gear2 is the status given to I(4), while I(3) is Used in both cases.
// firstFrame is the picture right after the tap, and frameSound the sound that comes with the
// click.
struct SwitchCase {
  const char* name;
  ItemStatus gear2;
  std::string firstFrame;
  std::string frameSound;
};

// StageTest is already a googletest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class SwitchTest : public StageTest, public testing::WithParamInterface<SwitchCase> {};

// Each press plays its animation again; nothing is stored.
TEST_P(SwitchTest, PlaysTheAnimationOfTheGearsSet) {
  const SwitchCase& c = GetParam();
  StartGame();
  Data().SaveItemStatus(I(3), S::Used);
  Data().SaveItemStatus(I(4), c.gear2);
  EnterView("V01_01_01_01");
  // The second press must give the same sounds and pictures as the first, which fails if the
  // animation plays only once.
  for (int press = 0; press < 2; ++press) {
    // The result is compared with the target, so a tap that lands on something else fails here.
    EXPECT_EQ(Tap(Child("V01_01_01_01", "Switch")), Child("V01_01_01_01", "Switch"));
    // Read before any Wait(), so both the click and the first frame's sound have to come with the
    // tap itself.
    EXPECT_EQ(TakeSounds(), (Sounds{"click", c.frameSound}));
    EXPECT_EQ(ViewPicture("V01_01_01_01"), c.firstFrame);
    Wait(1.0f);
    EXPECT_EQ(ViewPicture("V01_01_01_01"), "switch");
  }
  // The press must not use up a gear that is merely held.
  EXPECT_EQ(Status(I(4)), c.gear2);
}

// A gear that is held but not placed counts as missing: I(4) as Belonging gives the buzzer, as
// Used the fanfare.
INSTANTIATE_TEST_SUITE_P(Gears, SwitchTest,
                         testing::Values(SwitchCase{"OneGearSet", S::Belonging, "buzz", "buzzer"},
                                         SwitchCase{"BothGearsSet", S::Used, "chick1", "fanfare"}),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// Tries the wrong gear first and the right one second on the same slot, so the refusal must also
// leave the slot usable.
TEST_F(FirstAreaTest, AGearSlotTakesOnlyItsGear) {
  StartGame();
  Give(I(3));
  Give(I(4));
  EnterView("V01_01_01_02");
  Select(I(4));
  // Drops the sounds of giving and selecting, so that the empty list below speaks for the refused
  // tap alone.
  TakeSounds();
  Tap(Child("V01_01_01_02", "Gear1"));
  EXPECT_EQ(TakeSounds(), Sounds{});
  EXPECT_EQ(Status(I(4)), S::Belonging);

  Select(I(3));
  TakeSounds();
  Tap(Child("V01_01_01_02", "Gear1"));
  EXPECT_EQ(TakeSounds(), Sounds{"gear"});
  // The gear is Used as soon as it is tapped in, before the animation has run; the picture is
  // checked only after the wait.
  EXPECT_EQ(Status(I(3)), S::Used);
  Wait(0.5f);
  EXPECT_EQ(ViewPicture("V01_01_01_02"), "gears_1");
  EXPECT_FALSE(Shown(Child("V01_01_01_02", "Gear1")));
}

// The sugar spot's own list is never played: the sugar order is.
TEST_F(FirstAreaTest, GivingTheSugarPlaysTheSugarOrderWhichCanBeReplayedUntilItsPuzzleIsSolved) {
  StartGame();
  Give(I(1));
  EnterView("V01_02_02");
  // The talk has to come first, since the Sugar spot stays hidden until F(20) is set.
  Tap(Child("V01_02_02", "Talk"));
  EXPECT_EQ(Flag(F(20)), kClear);
  Select(I(1));
  TakeSounds();
  Tap(Child("V01_02_02", "Sugar"));
  EXPECT_EQ(TakeSounds(), Sounds{"give"});
  EXPECT_EQ(ViewPicture("V01_02_02"), "sugar1");
  // The balloon is already gone on the first frame, not only once the animation has ended.
  EXPECT_FALSE(Shown(Child("V01_02_02", "Balloon")));
  Wait(1.0f);
  EXPECT_EQ(ViewPicture("V01_02_02"), "table_after");
  EXPECT_EQ(Status(I(1)), S::Used);

  EXPECT_EQ(Tap(Child("V01_02_02", "SugarReplay")), Child("V01_02_02", "SugarReplay"));
  EXPECT_EQ(TakeSounds(), Sounds{"spoon"});
  EXPECT_EQ(ViewPicture("V01_02_02"), "sugar1");
  Wait(1.0f);
  // Replaying does not use the spot up: it is back once the animation ends.
  EXPECT_TRUE(Shown(Child("V01_02_02", "SugarReplay")));
  // The mouse itself replays it too; its teacup wish hides while it plays.
  EXPECT_TRUE(Shown(Child("V01_02_02", "TeacupWish")));
  EXPECT_EQ(Tap(Child("V01_02_02", "MouseReplay")), Child("V01_02_02", "MouseReplay"));
  EXPECT_EQ(ViewPicture("V01_02_02"), "sugar1");
  EXPECT_FALSE(Shown(Child("V01_02_02", "TeacupWish")));
  Wait(1.0f);
  EXPECT_EQ(ViewPicture("V01_02_02"), "table_after");
  EXPECT_TRUE(Shown(Child("V01_02_02", "TeacupWish")));

  // The flag is set behind the view's back, so the view is left and entered again to be drawn with
  // it.
  SetFlag(F(3), kClear);
  EnterView("Lobby");
  EnterView("V01_02_02");
  EXPECT_FALSE(Shown(Child("V01_02_02", "SugarReplay")));
}

// Giving I(11) turns it to Used and puts I(13) in the inventory in the same tap. F(20) stays 0 to
// the end, which shows that the exchange neither needs the talk nor marks it as done.
TEST_F(FirstAreaTest, TheTeacupBecomesTheCupOfTeaWithoutATalk) {
  StartGame();
  Give(I(11));
  EnterView("V01_02_02");
  Select(I(11));
  Tap(Child("V01_02_02", "Teacup"));
  EXPECT_EQ(Status(I(11)), S::Used);
  EXPECT_EQ(Status(I(13)), S::Belonging);
  EXPECT_EQ(Flag(F(20)), 0);
}

// Talk, then the scissors: the balloon goes as the gift's animation starts.
TEST_F(FirstAreaTest, SofaTalkThenGifts) {
  StartGame();
  // Both gifts are held from the start, so what can be given depends on the sofa's state and not
  // on the inventory.
  Give(I(6));
  Give(I(21));
  EnterView("V01_04_03");
  EXPECT_EQ(Tap(Child("V01_04_03", "Talk")), Child("V01_04_03", "Talk"));
  EXPECT_EQ(TakeSounds(), Sounds{"hello"});
  EXPECT_EQ(Flag(F(21)), kClear);
  EXPECT_TRUE(Shown(Child("V01_04_03", "Balloon")));

  Select(I(6));
  Tap(Child("V01_04_03", "Scissors"));
  // The snip picture and the missing balloon are checked before the wait, while the animation
  // runs; sofa2 and the box come after its half second.
  EXPECT_EQ(ViewPicture("V01_04_03"), "snip");
  EXPECT_FALSE(Shown(Child("V01_04_03", "Balloon")));
  Wait(0.5f);
  EXPECT_EQ(ViewPicture("V01_04_03"), "sofa2");
  EXPECT_TRUE(Shown(Child("V01_04_03", "Box")));

  // The candy gives the key of the fireplace room's chest.
  Data().SaveItemStatus(I(19), S::Used);
  // Jumps ahead in the chain: with I(19) Used and I(20) held the Candy spot shows, although the
  // cloak was never given and the door's puzzle is unsolved. The trip to the Lobby below redraws
  // the view with these statuses.
  Data().SaveItemStatus(I(20), S::Belonging);
  EnterView("Lobby");
  EnterView("V01_04_03");
  Select(I(21));
  Tap(Child("V01_04_03", "Candy"));
  // No Wait() follows this tap, so the used candy, the new I(22), the sofa4 picture and the hidden
  // spot must all be in place at once.
  EXPECT_EQ(Status(I(21)), S::Used);
  EXPECT_EQ(Status(I(22)), S::Belonging);
  EXPECT_EQ(ViewPicture("V01_04_03"), "sofa4");
  EXPECT_FALSE(Shown(Child("V01_04_03", "Candy")));
}

}  // namespace
