/*
 * Drives the room manager through a booted game screen and checks that a move switches the shown
 * view, the arrows and the name of the previous view together. The setup boots the scene and
 * enters the game, so a test starts on Entrance. From there the tests move by calling the manager
 * or by tapping, then read the results back from the scene objects. A probe component records
 * showing and hiding in order, which the final state alone could not tell.
 */
#include <gtest/gtest.h>

#include "game/navigation/arrow_button.h"
#include "tests/fixtures/game_screen/game_screen_fixture.h"

namespace {

using game_screen_test::GameScreenTest;
using Trace = std::vector<std::string>;

// Records, on a view object, what a view's own controller would see when it
// is shown and hidden.
class ViewProbe : public engine::Component {
 public:
  explicit ViewProbe(Trace& trace) : trace(trace) {}

 protected:
  // Reads the previous name at the very moment of showing, so the trace proves that the manager
  // stores the name before it activates the new view.
  void OnEnable() override {
    trace.push_back("show " + gameObject().Name() + " after " + RoomManager::Instance()->GetPreviousRoom());
  }
  void OnDisable() override { trace.push_back("hide " + gameObject().Name()); }

 private:
  Trace& trace;
};

class RoomManagerTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // Booting leaves the title on screen, so the game still has to be entered before any view is
    // current.
    Boot();
    EnterGame();
  }
  RoomManager& Rooms() { return *RoomManager::Instance(); }
  // Which arrows are shown, as "L", "D", "R" in that order.
  std::string ShownArrows() {
    std::string shown;
    if (At("/Game/UI/LeftArrow").ActiveSelf()) shown += "L";
    if (At("/Game/UI/DownArrow").ActiveSelf()) shown += "D";
    if (At("/Game/UI/RightArrow").ActiveSelf()) shown += "R";
    return shown;
  }
  // The four buttons that the item dialog makes unusable.
  std::vector<bool> UIButtonsUsable() {
    std::vector<bool> usable;
    // Looks at the button component alone, so a hidden arrow counts too. The result keeps this
    // order: left, down, right, hint.
    for (const char* path : {"/Game/UI/LeftArrow", "/Game/UI/DownArrow", "/Game/UI/RightArrow", "/Game/UI/Hint"})
      usable.push_back(Get<engine::Button>(path).interactable);
    return usable;
  }
  std::vector<std::string> ShownViews() {
    std::vector<std::string> shown;
    // Lists every active view, so an old view left on would show up as a second name and fail the
    // comparisons with a single one.
    for (const auto& view : At("/Game/Rooms").Children())
      if (view->ActiveSelf()) shown.push_back(view->Name());
    return shown;
  }
};

TEST_F(RoomManagerTest, ArrowsAreShownExactlyForTheNewViewsLinks) {
  // Drawer comes back at the end, after views that turned on the left and right arrows, so a move
  // also has to switch off what an earlier view showed.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Drawer", "D"}, {"Entrance", "LR"}, {"Study", "L"}, {"Hall", "LR"}, {"Drawer", "D"}};
  for (const auto& [view, arrows] : cases) {
    Rooms().MoveRoom(&View(view));
    EXPECT_EQ(ShownArrows(), arrows) << view;
    EXPECT_EQ(ShownViews(), std::vector<std::string>{view});
  }
}

TEST_F(RoomManagerTest, TapsOnArrowsAndZoomSpotsFollowTheLinks) {
  EXPECT_EQ(CurrentView(), "Entrance");
  EXPECT_EQ(Tap("/Game/Rooms/Entrance/DrawerSpot"), "/Game/Rooms/Entrance/DrawerSpot");
  EXPECT_EQ(CurrentView(), "Drawer");
  EXPECT_EQ(Tap("/Game/UI/DownArrow"), "/Game/UI/DownArrow");
  EXPECT_EQ(CurrentView(), "Entrance");
  Tap("/Game/UI/RightArrow");
  EXPECT_EQ(CurrentView(), "Study");
  EXPECT_EQ(Rooms().GetPreviousRoom(), "Entrance");
  EXPECT_EQ(Tap("/Game/UI/RightArrow"), "") << "Study has no right link, so its arrow is hidden";
  Tap("/Game/UI/LeftArrow");
  EXPECT_EQ(CurrentView(), "Entrance");
}

TEST_F(RoomManagerTest, TheOldViewIsHiddenAndNamedBeforeTheNewOneIsShown) {
  Trace trace;
  for (const char* view : {"Entrance", "Drawer"}) At("/Game/Rooms/" + std::string(view)).AddComponent<ViewProbe>(trace);
  trace.clear();  // the shown entrance ran its activation when the probe was attached
  Rooms().MoveRoom(&View("Drawer"));
  // A move to the current view is not skipped: Drawer is hidden, shown again and becomes its own
  // previous view, which gives the last two entries of the trace.
  Rooms().MoveRoom(&View("Drawer"));
  EXPECT_EQ(trace, (Trace{"hide Entrance", "show Drawer after Entrance", "hide Drawer", "show Drawer after Drawer"}));
  EXPECT_EQ(Rooms().GetPreviousRoom(), "Drawer");
  EXPECT_EQ(ShownArrows(), "D");
}

TEST_F(RoomManagerTest, DirectionsWithoutALinkChangeNothing) {
  Rooms().MoveRoom(&View("Study"));
  // Study links only to the left, so these two directions lead nowhere and must not touch the
  // previous name either, still Entrance from the move above.
  for (auto direction : {ArrowButton::Directions::Right, ArrowButton::Directions::Down}) {
    Rooms().ChangeDirection(direction);
    EXPECT_EQ(CurrentView(), "Study");
    EXPECT_EQ(Rooms().GetPreviousRoom(), "Entrance");
  }
  Rooms().ChangeDirection(ArrowButton::Directions::Left);
  EXPECT_EQ(CurrentView(), "Entrance");
}

TEST_F(RoomManagerTest, LeavingForTheTitleForgetsTheViewAndReturnsToTheInitialOne) {
  // Two moves make the previous name Hall, which is neither the view being left nor the initial
  // one, so the checks below can tell whether leaving or entering overwrote it.
  Rooms().MoveRoom(&View("Hall"));
  Rooms().MoveRoom(&View("Drawer"));
  ScreenManager::Instance()->ShowTitle();
  EXPECT_EQ(Rooms().CurrentRoom(), nullptr);
  EXPECT_TRUE(ShownViews().empty());
  EXPECT_EQ(Rooms().GetPreviousRoom(), "Hall");
  EXPECT_EQ(ShownArrows(), "D") << "the arrows stay as the last move set them";

  EnterGame();
  EXPECT_EQ(CurrentView(), "Entrance");
  EXPECT_EQ(ShownViews(), std::vector<std::string>{"Entrance"});
  EXPECT_EQ(Rooms().GetPreviousRoom(), "Hall") << "no view was current to be left";
  EXPECT_EQ(ShownArrows(), "LR");
}

TEST_F(RoomManagerTest, TheItemDialogMakesTheShownArrowsAndTheHintUnusableUntilItCloses) {
  // Study shows only the left arrow, so the four values read below also cover buttons that are
  // hidden while the dialog is open.
  Rooms().MoveRoom(&View("Study"));
  ItemManager::Instance()->AddItem(ItemTypes::Item001);
  Tap(Slot(0));
  Tap(Slot(0));
  ASSERT_TRUE(GameManager::Instance()->ItemDialogObject()->ActiveSelf());
  EXPECT_EQ(ShownArrows(), "L");
  EXPECT_EQ(UIButtonsUsable(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(Tap("/Game/UI/LeftArrow"), "");
  EXPECT_EQ(Tap("/Game/UI/Hint"), "");
  EXPECT_EQ(Tap("/Game/ItemDialog/Close"), "/Game/ItemDialog/Close");
  EXPECT_EQ(ShownArrows(), "L");
  EXPECT_EQ(UIButtonsUsable(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Tap("/Game/UI/LeftArrow"), "/Game/UI/LeftArrow");
}

}  // namespace
