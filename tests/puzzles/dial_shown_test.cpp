#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "game/navigation/screen_manager.h"
#include "game/puzzles/logic_base_button.h"
#include "game/puzzles/logic_check_base_button.h"
#include "tests/rooms/view_test_support.h"

namespace {

const std::string kLock = "/Game/Rooms/Lock";
const std::string kWall = "/Game/Rooms/Wall";

// A dial of the lock: tapping it steps its value; `target` names where it shows it.
std::string Dial(const std::string& name, int x, const std::string& kind, const std::string& values) {
  const std::string path = kLock + "/" + name;
  const bool onChild = kind == "RoundLogicButton" || kind == "MoveLogicButton";
  const std::string field = kind == "ImageLogicButton" ? "buttonImage" : kind == "LetterLogicButton" ? "letterText"
                                                                                                     : "targetTransform";
  return R"({"name": ")" + name + R"(", "rect": [)" + std::to_string(x) + R"(, 100, 100, 100], "components": [
             {"type": ")" + kind + R"(", ")" + field + R"(": ")" + path + (onChild ? "/Piece" : "") + R"(", )" + values +
         R"(}, {"type": "Image"}, {"type": "Text"},
             {"type": "Button", "onClick": [{"target": ")" + path + R"(", "type": ")" + kind +
         R"(", "method": "OnClicked"}]}],
           "children": [{"name": "Piece", "rect": [0, 0, 50, 10]}]})";
}

// The wall's copy of dial `position`, a quarter of its size, with its value shown on the face or on its piece.
std::string Copy(const std::string& name, int position, bool onPiece) {
  const std::string face = kWall + "/" + name + "/Face";
  return R"({"name": ")" + name + R"(", "rect": [)" + std::to_string(100 * position) + R"(, 500, 25, 25], "components": [
             {"type": "DialShown", "check": ")" + kLock + R"(/Check", "position": )" + std::to_string(position) +
         R"(, "face": ")" + face + R"(")" + (onPiece ? R"(, "target": ")" + face + R"(/Piece")" : "") + R"(}],
           "children": [{"name": "Face", "position": [0, 0], "size": [100, 100], "scale": [0.25, 0.25],
             "components": [{"type": "Image", "tapTarget": false}, {"type": "Text"}],
             "children": [{"name": "Piece", "rect": [0, 0, 50, 10]}]}]})";
}

std::string Views() {
  return R"({"name": "Lock", "active": false, "fill": true, "components": [{"type": "Room"}], "children": [)" +
         Dial("Picture", 0, "ImageLogicButton", R"("sprites": ["p0", "p1", "p2"])") + ", " +
         Dial("Letter", 110, "LetterLogicButton", R"("letters": ["A", "B", "C"])") + ", " +
         Dial("Round", 220, "RoundLogicButton", R"("degrees": [[0, 0, 0], [0, 0, 45], [0, 0, 90]])") + ", " +
         Dial("Move", 330, "MoveLogicButton", R"("movePositions": [[0, 0, 0], [40, 0, 0], [80, 0, 0]])") + R"(,
           {"name": "Check", "rect": [0, 300, 100, 100], "components": [{"type": "LogicCheckBaseButton",
             "logicFlag": "LogicFlag007", "answers": [2, 1, 1, 2], "buttons": [")" +
         kLock + R"(/Picture", ")" + kLock + R"(/Letter", ")" + kLock + R"(/Round", ")" + kLock + R"(/Move"]},
             {"type": "Image"}, {"type": "Button", "onClick": [{"target": ")" +
         kLock + R"(/Check", "type": "LogicCheckBaseButton", "method": "OnClicked"}]}]}]},
         {"name": "Wall", "active": false, "fill": true, "components": [{"type": "Room"}], "children": [)" +
         Copy("PictureCopy", 1, false) + ", " + Copy("LetterCopy", 2, false) + ", " + Copy("RoundCopy", 3, true) + ", " +
         Copy("MoveCopy", 4, true) + "]}";
}

class DialShownTest : public view_testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Boot(Views());
    OpenLock();
  }
  // The lock's view clears its dials at its first visit on the game screen, as its controller does.
  void OpenLock() {
    Enter(kLock);
    Frames(1);
    Get<LogicCheckBaseButton>(kLock + "/Check").ResetInput();
  }
  void Set(int picture, int letter, int round, int move) {
    for (auto [dial, times] : {std::pair{"Picture", picture}, {"Letter", letter}, {"Round", round}, {"Move", move}})
      for (int i = 0; i < times; ++i) ASSERT_EQ(Tap(kLock + "/" + dial), kLock + "/" + dial);
  }
  void LookAtWall() {
    Enter(kWall);
    Frames(1);
  }
  // What the wall's four copies show: picture, letter, degrees, the piece's offset in the copy.
  std::tuple<std::string, std::string, long, float> Copies() {
    return {Get<engine::Image>(kWall + "/PictureCopy/Face").sprite.id, Get<engine::Text>(kWall + "/LetterCopy/Face").text,
            std::lround(At(kWall + "/RoundCopy/Face/Piece").transform().EulerAngles().z),
            At(kWall + "/MoveCopy/Face/Piece").transform().localPosition.x};
  }
  bool FacesShown() {
    for (const char* copy : {"PictureCopy", "LetterCopy", "RoundCopy", "MoveCopy"})
      if (!Shown(kWall + "/" + copy + "/Face")) return false;
    return true;
  }
};

TEST_F(DialShownTest, TheWallShowsEachDialAsTheLockHasItAndFollowsItThere) {
  LookAtWall();
  EXPECT_EQ(Copies(), std::make_tuple(std::string("p0"), std::string("A"), 0L, 0.0f)) << "untouched dials";
  OpenLock();
  Set(2, 1, 2, 1);
  LookAtWall();
  // The copy's own scale carries the move: the value is the close-up's, in the copy's units.
  EXPECT_EQ(Copies(), std::make_tuple(std::string("p2"), std::string("B"), 90L, 40.0f));
  EXPECT_TRUE(FacesShown());

  // A dial turned while the wall is shown (both views drawn at once, as a wider view and its close-up may be).
  Get<LogicBaseButton>(kLock + "/Picture").OnClicked();
  Frames(1);
  EXPECT_EQ(std::get<0>(Copies()), "p0");
}

// The dials are never stored: a restarted game, or the game screen entered again, clears them at the
// lock's next visit, and the wall shows them cleared already, not what the dial objects still hold.
TEST_F(DialShownTest, AfterARestartOrAReturnToTheGameTheWallShowsTheDialsCleared) {
  Set(1, 2, 1, 2);
  LookAtWall();
  ASSERT_EQ(std::get<1>(Copies()), "C");

  ScreenManager::Instance()->ShowTitle();
  Frames(1);
  ScreenManager::Instance()->ShowGame();
  LookAtWall();
  EXPECT_EQ(Get<LogicBaseButton>(kLock + "/Letter").CurrentIndex(), 2) << "not cleared before the lock's visit";
  EXPECT_EQ(Copies(), std::make_tuple(std::string("p0"), std::string("A"), 0L, 0.0f));
  OpenLock();
  LookAtWall();
  EXPECT_EQ(std::get<1>(Copies()), "A");

  OpenLock();
  Set(1, 2, 1, 2);
  Restart();
  LookAtWall();
  EXPECT_EQ(Copies(), std::make_tuple(std::string("p0"), std::string("A"), 0L, 0.0f));
}

TEST_F(DialShownTest, ASolvedLockIsNoLongerDrawnOnTheWallAfterARestartToo) {
  Set(2, 1, 1, 2);
  ASSERT_EQ(Tap(kLock + "/Check"), kLock + "/Check");
  ASSERT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag007));
  LookAtWall();
  EXPECT_FALSE(FacesShown());
  Restart();
  LookAtWall();
  EXPECT_FALSE(FacesShown());
  Data().ResetData();
  Frames(1);
  EXPECT_TRUE(FacesShown()) << "a fresh game draws the lock again";
}

}  // namespace
