/*
 * Plays two kinds of puzzle room by tapping them: one where dials are turned to a code and checked
 * by a button, and one where buttons are tapped in an order and an answer spot judges the
 * sequence. One generated JSON text describes both rooms and a third that leads into the dial room
 * after an animation; each test boots it afresh. The tests then follow solved flags, sounds, lock,
 * pictures and room changes, and also check what outlives leaving a room: dials last for one visit
 * of the game screen, an unfinished order lasts longer.
 */
#include <gtest/gtest.h>

#include "game/rooms/logic_room_manager.h"
#include "game/rooms/move_after_order_logic_room_manager.h"
#include "tests/rooms/view_test_support.h"

namespace {

using view_testing::Sounds;
using view_testing::Spot;
using view_testing::View;

using O = OrderButtonTypes;

std::vector<std::string>* redraws = nullptr;

// Records, at each redraw, whether the dials still await their reset and
// whether the view already listens to the check button.
class RecordingCodeView : public MoveAfterLogicRoomManager {
 protected:
  // Writes the entry before the base redraw, so it shows the state the redraw starts from. A count
  // of 0 listeners means the view has not yet connected to the check button.
  void UpdateScreen() override {
    redraws->push_back("needReset=" + std::to_string(DataManager::Instance()->NeedReset(LogicFlags::LogicFlag015)) +
                       " listeners=" + std::to_string(logicCheckButton->Corrected.Count()));
    MoveAfterLogicRoomManager::UpdateScreen();
  }
};

// component and type belong together: the button's onClick names a component of that type on this
// same object, so type must repeat the one given in component.
std::string Button(const std::string& path, const std::string& name, int x, const std::string& component,
                   const std::string& type) {
  return R"({"name": ")" + name + R"(", "rect": [)" + std::to_string(x) + R"(, 300, 100, 100], "components": [)" +
         component + R"(, {"type": "Image"}, {"type": "Text"}, {"type": "Button", "onClick": [{"target": ")" + path +
         "/" + name + R"(", "type": ")" + type + R"(", "method": "OnClicked"}]}]})";
}

const std::string kFrame = R"([{"AnimeSprite": "f1", "Duration": 0.5}])";

// Code: two dials (letters A B C, three colours), answers 2 and 1 with a third
// answer that no dial has; flag 015. Order: four circles, answer 2 1 3 2,
// needs Item007 used; flag 016.
std::string LogicViews() {
  // Full paths are needed because the views refer to their parts by path; each must match the
  // nesting under Input built below.
  const std::string code = "/Game/Rooms/Code/Input";
  const std::string order = "/Game/Rooms/Order/Input";
  std::string circles, circlePaths;
  for (int i = 0; i < 4; ++i) {
    // Four circles 60 apart, at x 100, 160, 220 and 280. Marked as no tap target, they leave taps
    // to the other objects.
    circles += R"(, {"name": "C)" + std::to_string(i) + R"(", "rect": [)" + std::to_string(100 + 60 * i) +
               R"(, 150, 50, 50], "components": [{"type": "Image", "tapTarget": false}]})";
    circlePaths += std::string(i ? ", " : "") + "\"" + order + "/C" + std::to_string(i) + "\"";
  }
  std::string orderButtons;
  // Counts from 1 to match OrderButton1 to OrderButton3. Each entry starts with a comma because
  // the list is appended after the answer spot.
  for (int i = 1; i <= 3; ++i)
    orderButtons += ", " + Button(order, "B" + std::to_string(i), 100 * i,
                                  R"({"type": "OrderLogicButton", "buttonType": "OrderButton)" + std::to_string(i) + "\"}",
                                  "OrderLogicButton");
  return View("Code",
              R"({"type": "RecordingCodeView", "logicCheckButton": ")" + code +
                  R"(/Check", "logicSprite": "c_view", "inputUI": ")" + code +
                  R"(", "destinationRoom": "/Game/Rooms/Lobby", "animeParam": )" + kFrame + "}",
              R"({"name": "Input", "fill": true, "children": [)" +
                  Button(code, "Letter", 100,
                         R"({"type": "LetterLogicButton", "letterText": ")" + code +
                             R"(/Letter", "letters": ["A", "B", "C"]})",
                         "LetterLogicButton") +
                  ", " +
                  Button(code, "Colour", 250,
                         R"({"type": "ColorLogicButton", "colorImage": ")" + code +
                             R"(/Colour", "colors": ["#ff0000", "#00ff00", "#0000ff"]})",
                         "ColorLogicButton") +
                  ", " +
                  Button(code, "Check", 400,
                         R"({"type": "LogicCheckBaseButton", "logicFlag": "LogicFlag015", "buttons": [")" + code +
                             R"(/Letter", ")" + code + R"(/Colour"], "answers": [2, 1, 7]})",
                         "LogicCheckBaseButton") +
                  "]}") +
         ", " +
         View("Order",
              R"({"type": "MoveAfterOrderLogicRoomManager", "logicFlag": "LogicFlag016", "defaultImage": "o_view",
                  "circleImages": [)" +
                  circlePaths + R"(], "redCircleColor": "#ff0000", "greenCircleColor": "#00ff00", "orderButtons": [")" +
                  order + R"(/B1", ")" + order + R"(/B2", ")" + order + R"(/B3"], "orderAnswerButton": ")" + order +
                  R"(/Answer", "answers": ["OrderButton2", "OrderButton1", "OrderButton3", "OrderButton2"],
                  "inputs": ["None", "None", "None", "None"], "correctAnimeParam": )" +
                  kFrame + R"(, "inputUI": ")" + order +
                  R"(", "destinationRoom": "/Game/Rooms/Lobby", "needUsedItems": ["Item007"]})",
              R"({"name": "Input", "fill": true, "children": [)" + Spot(order, "Answer", 300, 600, "answer") +
                  orderButtons + circles + "]}") +
         ", " +
         View("Gate",
              R"({"type": "MoveAfterAnimeRoomManager", "moveButton": "/Game/Rooms/Gate/Spot",
                  "destinationRoom": "/Game/Rooms/Code", "animeParam": )" +
                  kFrame + "}",
              Spot("/Game/Rooms/Gate", "Spot", 300, 400));
}

class LogicViewTest : public view_testing::ViewTest {
 protected:
  void RegisterTestTypes(engine::TypeRegistry& r) override {
    r.Add<RecordingCodeView>("RecordingCodeView", "MoveAfterLogicRoomManager");
  }
  void SetUp() override {
    ViewTest::SetUp();
    // The log must be in place before Boot, which creates the view that writes to it.
    redraws = &redrawLog;
    Boot(LogicViews());
  }
  // A failed ASSERT here leaves only this helper; the test itself goes on with the dial in
  // whatever position it reached.
  void TapTimes(const std::string& path, int times) {
    for (int i = 0; i < times; ++i) ASSERT_EQ(Tap(path), path);
  }
  std::string Letter() { return Get<engine::Text>("/Game/Rooms/Code/Input/Letter").text; }
  int LetterIndex() { return Get<LogicBaseButton>("/Game/Rooms/Code/Input/Letter").CurrentIndex(); }
  // Starts a new visit of the game screen, which is what makes the dials due for a reset. One
  // frame after each call lets the screen change take effect.
  void LeaveAndReturnThroughTheTitle() {
    ScreenManager::Instance()->ShowTitle();
    Frames(1);
    ScreenManager::Instance()->ShowGame();
    Frames(1);
  }
  // "G" for a green circle, "R" for a red one.
  std::string Circles() {
    std::string colours;
    for (int i = 0; i < 4; ++i) {
      // Compares with the exact colours configured in the JSON; anything else gives "?", so a
      // failure shows which circle is off.
      const engine::Color c = Get<engine::Image>("/Game/Rooms/Order/Input/C" + std::to_string(i)).color;
      colours += c == engine::Color{0, 1, 0, 1} ? "G" : c == engine::Color{1, 0, 0, 1} ? "R" : "?";
    }
    return colours;
  }
  std::vector<O> Inputs() { return Get<MoveAfterOrderLogicRoomManager>("/Game/Rooms/Order").Inputs(); }
  void TapOrder(std::vector<int> buttons) {
    for (int b : buttons) Tap("/Game/Rooms/Order/Input/B" + std::to_string(b));
  }
  std::vector<std::string> redrawLog;
};

TEST_F(LogicViewTest, ACodeViewRedrawsThenResetsItsDialsThenListens) {
  Enter("/Game/Rooms/Code");
  // A single redraw on entering, made while the reset is still due and nothing is connected. The
  // checks below then show the reset done and one listener.
  EXPECT_EQ(redrawLog, std::vector<std::string>{"needReset=1 listeners=0"});
  EXPECT_FALSE(Data().NeedReset(LogicFlags::LogicFlag015));
  EXPECT_EQ(Get<LogicCheckBaseButton>("/Game/Rooms/Code/Input/Check").Corrected.Count(), 1u);
  EXPECT_EQ(Letter(), "A") << "the reset shows the first value";
  Enter("/Game/Rooms/Lobby");
  EXPECT_EQ(Get<LogicCheckBaseButton>("/Game/Rooms/Code/Input/Check").Corrected.Count(), 0u);
}

TEST_F(LogicViewTest, DialsAreResetOncePerVisitOfTheGameScreen) {
  Enter("/Game/Rooms/Code");
  TapTimes("/Game/Rooms/Code/Input/Letter", 2);
  Enter("/Game/Rooms/Lobby");
  Enter("/Game/Rooms/Code");
  EXPECT_EQ(LetterIndex(), 2) << "same visit: kept";
  EXPECT_EQ(Letter(), "C");

  // The new visit makes the dials due for a reset but leaves their index alone until Code is
  // entered.
  LeaveAndReturnThroughTheTitle();
  EXPECT_EQ(LetterIndex(), 2) << "reset only when the view is shown";
  Enter("/Game/Rooms/Code");
  EXPECT_EQ(LetterIndex(), 0);
  EXPECT_EQ(Letter(), "A");
}

// The move happens at the end of a frame, so the dials start only after the
// taps of the next frame.
TEST_F(LogicViewTest, ADialTappedRightAfterAnAnimationLeadsToItKeepsTheTap) {
  Enter("/Game/Rooms/Gate");
  Tap("/Game/Rooms/Gate/Spot");
  // Exactly the length of Gate's one frame, so the room changes at the end of this wait.
  Wait(0.5f);
  ASSERT_EQ(CurrentView(), "/Game/Rooms/Code");
  // The tap comes before the frame in which the dials start. Had starting set them back, the index
  // below would be 0.
  Tap("/Game/Rooms/Code/Input/Letter");
  Frames(1);
  EXPECT_EQ(LetterIndex(), 1);
  EXPECT_EQ(Letter(), "B");
}

TEST_F(LogicViewTest, ARightCodeHidesTheDialsPlaysAndMovesOnAndCanBeSolvedAgain) {
  Enter("/Game/Rooms/Code");
  // Positions count from 0: two taps turn the letter to C (2) and one turns the colour to green
  // (1), which matches the first two answers.
  TapTimes("/Game/Rooms/Code/Input/Letter", 2);
  TapTimes("/Game/Rooms/Code/Input/Colour", 1);
  TakeSounds();

  Tap("/Game/Rooms/Code/Input/Check");
  EXPECT_EQ(TakeSounds(), Sounds{"correct"}) << "answers beyond the dials are not looked at";
  EXPECT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag015));
  EXPECT_FALSE(Shown("/Game/Rooms/Code/Input")) << "hidden before the first frame";
  EXPECT_EQ(Picture("/Game/Rooms/Code"), "f1");
  EXPECT_TRUE(Locked());
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");
  EXPECT_EQ(Picture("/Game/Rooms/Code"), "f1") << "left without a redraw";

  // The view reads no flag: the solved puzzle is offered again, dials as left.
  Enter("/Game/Rooms/Code");
  EXPECT_TRUE(Shown("/Game/Rooms/Code/Input"));
  EXPECT_EQ(Picture("/Game/Rooms/Code"), "c_view");
  // No dial is touched before this tap: going to Lobby and back is still the same visit, so C and
  // green are left in place.
  Tap("/Game/Rooms/Code/Input/Check");
  EXPECT_EQ(TakeSounds(), Sounds{"correct"});
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");
}

TEST_F(LogicViewTest, TheTapAfterTheLastPositionStartsANewAttempt) {
  Enter("/Game/Rooms/Order");
  EXPECT_EQ(Circles(), "RRRR");
  // Not the right order on purpose: green means that a position is filled, not that it is correct.
  TapOrder({1, 2, 3, 1});
  EXPECT_EQ(Circles(), "GGGG");
  EXPECT_EQ(TakeSounds(), (Sounds{"input", "input", "input", "input"})) << "the view itself plays nothing";
  // The fifth tap first empties all four positions, then takes button 3 as the first of the new
  // attempt.
  TapOrder({3});
  EXPECT_EQ(Circles(), "GRRR");
  EXPECT_EQ(Inputs(), (std::vector<O>{O::OrderButton3, O::None, O::None, O::None}));
}

TEST_F(LogicViewTest, AShortOrPrematureAnswerSoundsWrongAndClearsTheAttempt) {
  // With the item requirement met, the missing fourth input is the only reason for the refusal.
  Data().SaveItemStatus(ItemTypes::Item007, ItemStatus::Used);
  Enter("/Game/Rooms/Order");
  TapOrder({2, 1, 3});
  TakeSounds();
  Tap("/Game/Rooms/Order/Input/Answer");
  EXPECT_EQ(TakeSounds(), Sounds{"incorrect"});
  EXPECT_EQ(Circles(), "RRRR");
  EXPECT_EQ(Get<MoveAfterOrderLogicRoomManager>("/Game/Rooms/Order").Index(), 0);

  // The right sequence, but the required item is only held.
  Data().SaveItemStatus(ItemTypes::Item007, ItemStatus::Belonging);
  TapOrder({2, 1, 3, 2});
  TakeSounds();
  Tap("/Game/Rooms/Order/Input/Answer");
  EXPECT_EQ(TakeSounds(), Sounds{"incorrect"});
  EXPECT_EQ(Circles(), "RRRR");
  EXPECT_EQ(Inputs(), (std::vector<O>(4, O::None)));
  EXPECT_FALSE(Data().IsClearFlag(LogicFlags::LogicFlag016));
}

// Wrong: the order buttons shake and the answer spot flashes, while the next
// tap already counts. Right: the answer spot glows and the animation keeps
// its length.
TEST_F(LogicViewTest, AnAnswerIsSeenAsWellAsHeardAndWaitsForNothing) {
  Enter("/Game/Rooms/Order");
  const std::string input = "/Game/Rooms/Order/Input", answer = input + "/Answer";
  // Taken before any tap, so the flash can be compared with the untouched colour and checked to
  // have gone back to it.
  const engine::Color rest = Get<engine::Image>(answer).color;
  TapOrder({2, 1, 3});
  Tap(answer);
  EXPECT_NE(Get<engine::Image>(answer).color, rest) << "a red flash";
  EXPECT_GT(Get<engine::Image>(answer).color.r, Get<engine::Image>(answer).color.g);
  Frames(3);
  EXPECT_NE(At(input).transform().localPosition.x, 0.0f) << "the buttons shake";
  // Tapped while the shake runs. The wrong answer has emptied the attempt, so this is its first
  // input again and Index is 1.
  TapOrder({2});
  EXPECT_EQ(Get<MoveAfterOrderLogicRoomManager>("/Game/Rooms/Order").Index(), 1) << "taken at once";
  Wait(0.4f);
  EXPECT_EQ(At(input).transform().localPosition.x, 0.0f);
  EXPECT_EQ(Get<engine::Image>(answer).color, rest);

  Data().SaveItemStatus(ItemTypes::Item007, ItemStatus::Used);
  // Completes the attempt begun during the shake: 2 and then 1, 3, 2 make the right order.
  TapOrder({1, 3, 2});
  Tap(answer);
  EXPECT_LT(Get<engine::Image>(answer).color.b, Get<engine::Image>(answer).color.r) << "a warm glow";
  EXPECT_TRUE(Locked());
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby") << "the animation's length is unchanged";
}

// The button tapped gives way under the finger: the view's picture under it
// swells for a moment, and only under it.
TEST_F(LogicViewTest, AnOrderTapPressesThePartOfThePictureItCovers) {
  Enter("/Game/Rooms/Order");
  TapOrder({2});
  const engine::GameObject& cutOut = At("/Game/Rooms/Order/Input/B2/CutOut");
  EXPECT_TRUE(cutOut.ActiveSelf());
  EXPECT_EQ(cutOut.GetComponent<engine::Image>()->sprite.id, "o_view");
  // The cut-out comes with the first tap on a button, so B1, not tapped, has none.
  EXPECT_EQ(At("/Game/Rooms/Order/Input/B1").FindChild("CutOut"), nullptr);
  // Eight frames in, the swelling is under way; 0.4 seconds more and the cut-out is hidden at its
  // normal size.
  Frames(8);
  EXPECT_GT(cutOut.transform().localScale.x, 1.0f);
  Wait(0.4f);
  EXPECT_FALSE(cutOut.ActiveSelf());
  EXPECT_EQ(cutOut.transform().localScale.x, 1.0f);
}

TEST_F(LogicViewTest, TheRightOrderSolvesPlaysAndMovesOnKeepingItsInputs) {
  Data().SaveItemStatus(ItemTypes::Item007, ItemStatus::Used);
  Enter("/Game/Rooms/Order");
  TapOrder({2, 1, 3, 2});
  TakeSounds();
  Tap("/Game/Rooms/Order/Input/Answer");
  EXPECT_EQ(TakeSounds(), Sounds{"correct"}) << "the answer spot's own sound is not played";
  EXPECT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag016));
  EXPECT_FALSE(Shown("/Game/Rooms/Order/Input"));
  EXPECT_TRUE(Locked());
  Wait(0.5f);
  EXPECT_EQ(CurrentView(), "/Game/Rooms/Lobby");

  // Solved: the circles keep their last colours.
  Enter("/Game/Rooms/Order");
  EXPECT_EQ(Picture("/Game/Rooms/Order"), "o_view");
  EXPECT_TRUE(Shown("/Game/Rooms/Order/Input"));
  EXPECT_EQ(Circles(), "GGGG");
  EXPECT_EQ(Inputs(), (std::vector<O>{O::OrderButton2, O::OrderButton1, O::OrderButton3, O::OrderButton2}));
  // In an unsolved puzzle this fifth tap would give "GRRR".
  TapOrder({1});
  EXPECT_EQ(Circles(), "GGGG") << "a solved puzzle's circles are not redrawn";
}

TEST_F(LogicViewTest, AnAttemptSurvivesTheTitleScreenAndAReset) {
  Enter("/Game/Rooms/Order");
  TapOrder({2, 1});
  LeaveAndReturnThroughTheTitle();
  Data().ResetData();
  // Stored after ResetData, so the reset cannot take it away. The inputs live in the view and not
  // in the saved data, so 2 and 1 are still there and 3, 2 complete the order.
  Data().SaveItemStatus(ItemTypes::Item007, ItemStatus::Used);
  Enter("/Game/Rooms/Order");
  EXPECT_EQ(Circles(), "GGRR");
  TapOrder({3, 2});
  TakeSounds();
  Tap("/Game/Rooms/Order/Input/Answer");
  EXPECT_EQ(TakeSounds(), Sounds{"correct"});
}

}  // namespace
