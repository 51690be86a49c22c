/*
 * Boots one scene of small JSON views and checks how their controllers redraw on entry, play an
 * animation after a tap and then move on or stay. A table of stored states covers the redraw, and
 * the tests after it drive taps and waits through the fixture's helpers. Two subclasses of
 * controllers note when their redraw runs, writing to a log that the fixture owns and they reach
 * through a global pointer. Flags and items go through the shared data and item managers, so state
 * has to be stored before a view is entered if its first redraw is to show it.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/rooms/get_room_manager.h"
#include "game/rooms/move_after_anime_room_manager.h"
#include "tests/rooms/view_test_support.h"

namespace {

using view_testing::Panel;
using view_testing::Sounds;
using view_testing::Spot;
using view_testing::View;

// The scene loader creates the counting views from their type names, so a test cannot hand them a
// log. They reach it through this pointer, which must be set before a scene with those views is
// booted.
std::vector<std::string>* redraws = nullptr;

// Record, at each redraw, how many handlers the view's spot already has.
class CountingGetView : public GetRoomManager {
 protected:
  // The count is taken before the base redraw runs, so it shows what was registered by the time
  // the redraw was called. "get 0" means the redraw came ahead of the view's own click handler.
  void UpdateScreen() override {
    redraws->push_back("get " + std::to_string(getParam.GetButton->Clicked.Count()));
    GetRoomManager::UpdateScreen();
  }
};
class CountingMoveView : public MoveAfterAnimeRoomManager {
 protected:
  // The same probe for the move view. "move 1" means the handler was already on the button when
  // the redraw was called.
  void UpdateScreen() override {
    redraws->push_back("move " + std::to_string(moveButton->Clicked.Count()));
    MoveAfterAnimeRoomManager::UpdateScreen();
  }
};

// One frame of half a second: Wait(0.5f) runs exactly to its end, which is when the tests expect
// the move or the final picture.
const std::string kFrame = R"([{"AnimeSprite": "f1", "Duration": 0.5}])";

// The quotes are part of the result, so it can be pasted into JSON as a complete string value.
// At("Door", "OpenUI/OpenSpot") gives the quoted full path of a nested child.
std::string At(const std::string& view, const std::string& child) { return "\"/Game/Rooms/" + view + "/" + child + "\""; }

// The paths given to Spot must match where the spot really sits, because its click is sent to that
// full path. Door therefore passes /Game/Rooms/Door/OpenUI for OpenSpot, which is a child of
// OpenUI and shows or hides with it. MoveNow leaves out animeParam to get the case of an empty
// animation.
std::string TransitionViews() {
  const std::string lobby = "\"/Game/Rooms/Lobby\"";
  std::vector<std::string> views{
      View("Anime",
           R"({"type": "AnimeAfterTapRoomManager", "defaultSprite": "a_default", "animeButton": )" + At("Anime", "Spot") +
               R"(, "animeParam": )" + kFrame + "}",
           Spot("/Game/Rooms/Anime", "Spot", 300, 400)),
      View("MoveAnime",
           R"({"type": "MoveAfterAnimeRoomManager", "defaultImage": "m_default", "moveButton": )" +
               At("MoveAnime", "Spot") + R"(, "destinationRoom": )" + lobby + R"(, "animeParam": )" + kFrame + "}",
           Spot("/Game/Rooms/MoveAnime", "Spot", 300, 400)),
      View("MoveNow",
           R"({"type": "MoveAfterAnimeRoomManager", "defaultImage": "m_default", "moveButton": )" +
               At("MoveNow", "Spot") + R"(, "destinationRoom": )" + lobby + "}",
           Spot("/Game/Rooms/MoveNow", "Spot", 300, 400)),
      View("MoveUse",
           R"({"type": "MoveAfterUseRoomManager", "useParam": {"ItemType": "Item003", "BeforeSprite": "u_before",
               "AfterSprite": "u_after", "UseButton": )" +
               At("MoveUse", "Spot") + R"(, "AnimeParamList": )" + kFrame + R"(}, "destinationRoom": )" + lobby + "}",
           Spot("/Game/Rooms/MoveUse", "Spot", 300, 400)),
      View("Door",
           R"({"type": "DoorAfterUseRoomManager", "useParam": {"ItemType": "Item004", "BeforeSprite": "d_closed",
               "AfterSprite": "d_open", "UseButton": )" +
               At("Door", "UseSpot") + R"(, "AnimeParamList": )" + kFrame + R"(}, "afterInputUI": )" +
               At("Door", "OpenUI") + R"(, "openButton": )" + At("Door", "OpenUI/OpenSpot") +
               R"(, "destinationRoom": )" + lobby + "}",
           Spot("/Game/Rooms/Door", "UseSpot", 300, 400) + R"(, {"name": "OpenUI", "fill": true, "children": [)" +
               Spot("/Game/Rooms/Door/OpenUI", "OpenSpot", 100, 400, "creak") + "]}"),
      View("Talk",
           R"({"type": "UseAfterTalkManager", "useParam": {"ItemType": "Item005", "BeforeSprite": "t_before",
               "AfterSprite": "t_after", "UseButton": )" +
               At("Talk", "UseSpot") + R"(, "AnimeParamList": )" + kFrame + R"(}, "afterInputUI": )" +
               At("Talk", "AfterUI") + R"(, "talkButton": )" + At("Talk", "TalkSpot") +
               R"(, "talkFlag": "LogicFlag007", "balloon": )" + At("Talk", "Balloon") + "}",
           Spot("/Game/Rooms/Talk", "UseSpot", 300, 400, "give") + ", " +
               Spot("/Game/Rooms/Talk", "TalkSpot", 100, 400, "hello") + ", " + Panel("AfterUI") + ", " +
               Panel("Balloon")),
      View("CountGet",
           R"({"type": "CountingGetView", "getParam": {"GetButton": )" + At("CountGet", "Spot") + "}}",
           Spot("/Game/Rooms/CountGet", "Spot", 300, 400)),
      View("CountMove",
           R"({"type": "CountingMoveView", "moveButton": )" + At("CountMove", "Spot") + R"(, "destinationRoom": )" +
               lobby + "}",
           Spot("/Game/Rooms/CountMove", "Spot", 300, 400)),
  };
  // Commas go only between views, as GameScene puts its own comma between Lobby and this text.
  std::string joined;
  for (const auto& v : views) joined += (joined.empty() ? "" : ", ") + v;
  return joined;
}

class TransitionViewTest : public view_testing::ViewTest {
 protected:
  // The first name must equal the "type" string used in the CountGet and CountMove views, or the
  // scene could not refer to these classes.
  void RegisterTestTypes(engine::TypeRegistry& r) override {
    r.Add<CountingGetView>("CountingGetView", "GetRoomManager");
    r.Add<CountingMoveView>("CountingMoveView", "MoveAfterAnimeRoomManager");
  }
  // The order matters: the base opens the save store, then the log pointer is set, and only then
  // does Boot create the views that write through it.
  void SetUp() override {
    ViewTest::SetUp();
    redraws = &redrawLog;
    Boot(TransitionViews());
  }
  // GoogleTest builds a new fixture for each test, so the log starts empty and holds only that
  // test's redraws.
  std::vector<std::string> redrawLog;
};

// One table row: the view to enter, the state stored beforehand, and the picture and visibility
// expected right after entry.
struct TransitionRedraw {
  std::string view;
  bool talked = false;
  // None stores nothing and leaves the item as a new save has it.
  ItemTypes used = ItemTypes::None;  // an item stored as Used
  std::string picture;
  // Keys are paths below the view, so a nested child is written as "OpenUI/OpenSpot". Children
  // left out are not checked.
  std::map<std::string, bool> shown;
};

// Lets GoogleTest print a failing row in readable form, with the item as its number.
std::ostream& operator<<(std::ostream& out, const TransitionRedraw& r) {
  return out << r.view << " talked=" << r.talked << " used=" << static_cast<int>(r.used);
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class TransitionRedraws : public TransitionViewTest, public testing::WithParamInterface<TransitionRedraw> {};

// State is saved straight to the store before the view is entered, with no tap and no animation.
// What is checked is therefore the redraw on entry alone.
TEST_P(TransitionRedraws, PictureAndShownObjects) {
  const TransitionRedraw& r = GetParam();
  if (r.talked) Data().SaveFlagStatus(LogicFlags::LogicFlag007, LogicStatus::Clear);
  if (r.used != ItemTypes::None) Data().SaveItemStatus(r.used, ItemStatus::Used);
  Enter("/Game/Rooms/" + r.view);
  EXPECT_EQ(Picture("/Game/Rooms/" + r.view), r.picture);
  for (const auto& [child, shown] : r.shown) EXPECT_EQ(Shown("/Game/Rooms/" + r.view + "/" + child), shown) << child;
}

// The four Talk rows cover both values of talked with and without the used item. TalkSpot depends
// only on the talk and AfterUI only on the use, while Balloon and UseSpot need a talk without a
// use, so they show in just one of the four.
INSTANTIATE_TEST_SUITE_P(
    Table, TransitionRedraws,
    testing::Values(
        TransitionRedraw{"Anime", false, ItemTypes::None, "a_default", {{"Spot", true}}},
        TransitionRedraw{"MoveAnime", false, ItemTypes::None, "m_default", {{"Spot", true}}},
        TransitionRedraw{"MoveUse", false, ItemTypes::Item003, "u_after", {{"Spot", false}}},
        TransitionRedraw{"Door", false, ItemTypes::None, "d_closed", {{"UseSpot", true}, {"OpenUI", false}}},
        // The door never touches its open spot: it shows with afterInputUI.
        TransitionRedraw{"Door", false, ItemTypes::Item004, "d_open",
                         {{"UseSpot", false}, {"OpenUI", true}, {"OpenUI/OpenSpot", true}}},
        TransitionRedraw{"Talk", false, ItemTypes::None, "t_before",
                         {{"TalkSpot", true}, {"Balloon", false}, {"UseSpot", false}, {"AfterUI", false}}},
        TransitionRedraw{"Talk", true, ItemTypes::None, "t_before",
                         {{"TalkSpot", false}, {"Balloon", true}, {"UseSpot", true}, {"AfterUI", false}}},
        TransitionRedraw{"Talk", true, ItemTypes::Item005, "t_after",
                         {{"TalkSpot", false}, {"Balloon", false}, {"UseSpot", false}, {"AfterUI", true}}},
        // Used without a talk (given elsewhere): the talk spot is still offered.
        TransitionRedraw{"Talk", false, ItemTypes::Item005, "t_after",
                         {{"TalkSpot", true}, {"Balloon", false}, {"UseSpot", false}, {"AfterUI", true}}}));

// Lobby, shown by Boot, has no counting controller and logs nothing. Each view is entered once, so
// the log also proves that one entry causes one redraw.
TEST_F(TransitionViewTest, APickUpViewRedrawsBeforeRegisteringAMoveViewAfter) {
  Enter("/Game/Rooms/CountGet");
  Enter("/Game/Rooms/CountMove");
  EXPECT_EQ(redrawLog, (std::vector<std::string>{"get 0", "move 1"}));
}

// The second pass shows that the first left the spot tappable. The frame appears within the tap,
// before any time passes, and taking the sounds in each pass proves one click sound per tap.
TEST_F(TransitionViewTest, AnAnimationSpotReplaysEveryTimeAndChangesNothing) {
  Enter("/Game/Rooms/Anime");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Tap("/Game/Rooms/Anime/Spot"), "/Game/Rooms/Anime/Spot");
    EXPECT_EQ(Picture("/Game/Rooms/Anime"), "f1");
    Wait(0.5f);
    EXPECT_EQ(Picture("/Game/Rooms/Anime"), "a_default");
    EXPECT_EQ(TakeSounds(), Sounds{"tap"});
  }
}

TEST_F(TransitionViewTest, AMoveSpotHidesForTheAnimationAndMovesAfterItsLastFrame) {
  Enter("/Game/Rooms/MoveAnime");
  Tap("/Game/Rooms/MoveAnime/Spot");
  EXPECT_FALSE(Shown("/Game/Rooms/MoveAnime/Spot"));
  EXPECT_EQ(CurrentView(), "/Game/Rooms/MoveAnime");
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");
  // The picture of a view that is no longer current can still be read. It stays on the last frame
  // until the next entry redraws it, as the lines below check.
  EXPECT_EQ(Picture("/Game/Rooms/MoveAnime"), "f1") << "left without a redraw";

  Enter("/Game/Rooms/MoveAnime");
  EXPECT_TRUE(Shown("/Game/Rooms/MoveAnime/Spot"));
  EXPECT_EQ(Picture("/Game/Rooms/MoveAnime"), "m_default");

  Enter("/Game/Rooms/MoveNow");
  Tap("/Game/Rooms/MoveNow/Spot");
  // No Wait comes before this check, so the move must have happened inside Tap itself.
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby") << "an empty animation moves within the tap";
}

TEST_F(TransitionViewTest, AMoveAfterUseMovesOnlyForTheRightItem) {
  Give(ItemTypes::Item003);
  Give(ItemTypes::Item001);
  Enter("/Game/Rooms/MoveUse");
  Select(ItemTypes::Item001);
  // Selecting taps a slot, which may make a sound. Dropping it here leaves only what the tap on
  // the spot plays.
  TakeSounds();
  Tap("/Game/Rooms/MoveUse/Spot");
  // Twice the animation's length, so a use started by mistake would have finished and moved the
  // view by now.
  Wait(1.0f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/MoveUse");
  EXPECT_EQ(TakeSounds(), Sounds{});

  Select(ItemTypes::Item003);
  Tap("/Game/Rooms/MoveUse/Spot");
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");
  EXPECT_EQ(Status(ItemTypes::Item003), ItemStatus::Used);
  EXPECT_EQ(Picture("/Game/Rooms/MoveUse"), "f1") << "left without a redraw";
}

TEST_F(TransitionViewTest, AnOpenedDoorLeadsThroughWithoutAnyItem) {
  Give(ItemTypes::Item004);
  Enter("/Game/Rooms/Door");
  Select(ItemTypes::Item004);
  Tap("/Game/Rooms/Door/UseSpot");
  Wait(0.5f);
  // The first use already leads to the lobby. The rest of the test needs that visit completed, so
  // a failure stops it here.
  ASSERT_EQ(CurrentView(), "/Game/Rooms/Lobby");

  Enter("/Game/Rooms/Door");
  EXPECT_EQ(Picture("/Game/Rooms/Door"), "d_open");
  EXPECT_FALSE(Shown("/Game/Rooms/Door/UseSpot"));
  TakeSounds();
  EXPECT_EQ(Tap("/Game/Rooms/Door/OpenUI/OpenSpot"), "/Game/Rooms/Door/OpenUI/OpenSpot");
  EXPECT_EQ(TakeSounds(), Sounds{"creak"});
  // The open spot has no animation of its own in the JSON: it plays the AnimeParamList from
  // useParam, and the move again waits for its last frame.
  EXPECT_EQ(Picture("/Game/Rooms/Door"), "f1") << "the use's animation";
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");
}

TEST_F(TransitionViewTest, TalkingFirstOffersTheUseAndTheUseHidesTheBalloon) {
  Give(ItemTypes::Item005);
  Enter("/Game/Rooms/Talk");
  EXPECT_TRUE(Shown("/Game/Rooms/Talk/TalkSpot"));
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/UseSpot")) << "the item cannot be given yet";
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/Balloon"));

  Tap("/Game/Rooms/Talk/TalkSpot");
  EXPECT_EQ(TakeSounds(), Sounds{"hello"});
  EXPECT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag007));
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/TalkSpot"));
  EXPECT_TRUE(Shown("/Game/Rooms/Talk/Balloon"));
  EXPECT_TRUE(Shown("/Game/Rooms/Talk/UseSpot"));

  // Leaving and coming back redraws the view from stored state, so a balloon that was merely
  // switched on by the tap would not be enough.
  Enter("/Game/Rooms/Lobby");
  Enter("/Game/Rooms/Talk");
  EXPECT_TRUE(Shown("/Game/Rooms/Talk/Balloon")) << "the talk is stored";

  Select(ItemTypes::Item005);
  Tap("/Game/Rooms/Talk/UseSpot");
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/Balloon")) << "hidden for the animation";
  // Input is locked while the animation plays. This view has no destination, so afterwards it
  // redraws in place with its after picture.
  EXPECT_TRUE(Locked());
  Wait(0.5f);
  EXPECT_EQ(Picture("/Game/Rooms/Talk"), "t_after");
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/Balloon"));
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/UseSpot"));
  EXPECT_FALSE(Shown("/Game/Rooms/Talk/TalkSpot"));
  EXPECT_TRUE(Shown("/Game/Rooms/Talk/AfterUI"));
}

}  // namespace
