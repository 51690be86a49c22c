/*
 * Boots a panel of puzzle dials from generated scene JSON, taps them, and reads back the index,
 * the visible value, the sounds and the saved flags. Dial() writes one button object, Panel()
 * joins them into a room, and the fixture boots and enters that room before each test. Four taps
 * carry a dial of three values past its end, and the lock test breaks one condition at a time.
 * Sounds pile up until TakeSounds() empties them, so a test drains the taps of its setup before it
 * checks the sound of the next step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/puzzles/logic_base_button.h"
#include "game/puzzles/logic_check_base_button.h"
#include "game/puzzles/order_logic_button.h"
#include "tests/rooms/view_test_support.h"

namespace {

using view_testing::Sounds;

const std::string kPanel = "/Game/Rooms/Panel";

// A button object at (x, y) carrying `component`, with a target child that
// the transform dials move, turn and scale.
std::string Dial(const std::string& name, int x, int y, const std::string& component, const std::string& type) {
  // The click goes to the dial's own object, to the component named by `type`; this must be the
  // type written in `component`, or OnClicked is looked for on another one.
  const std::string path = kPanel + "/" + name;
  // Each dial is 100 by 100 and Panel() places them 110 apart, which leaves a gap of 10, so a tap
  // on one cannot land on its neighbour.
  return R"({"name": ")" + name + R"(", "rect": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 100, 100], "components": [)" + component + R"(, {"type": "Image"}, {"type": "Text"},
           {"type": "Button", "onClick": [{"target": ")" + path + R"(", "type": ")" + type +
         R"(", "method": "OnClicked"}]}], "children": [{"name": "Target", "rect": [0, 0, 10, 10]}]})";
}

// Both helpers return the path with its JSON quotes, ready to stand as a field value.
std::string Target(const std::string& dial) { return "\"" + kPanel + "/" + dial + "/Target\""; }
std::string Self(const std::string& dial) { return "\"" + kPanel + "/" + dial + "\""; }

// Every dial kind with three values, and dials of one and of no value. The
// panel is turned by 90 degrees so that world and local rotations differ.
std::string Panel() {
  // The name given to Dial() and the one given to Self() or Target() must agree, because the
  // components refer to objects by full path.
  std::vector<std::string> dials{
      Dial("Colour", 0, 0,
           R"({"type": "ColorLogicButton", "colorImage": )" + Self("Colour") +
               R"(, "colors": ["#ff0000", "#00ff00", "#0000ff"]})",
           "ColorLogicButton"),
      Dial("Picture", 110, 0,
           R"({"type": "ImageLogicButton", "buttonImage": )" + Self("Picture") + R"(, "sprites": ["p0", "p1", "p2"]})",
           "ImageLogicButton"),
      Dial("Letter", 220, 0,
           R"({"type": "LetterLogicButton", "letterText": )" + Self("Letter") + R"(, "letters": ["A", "B", "C"]})",
           "LetterLogicButton"),
      Dial("Move", 330, 0,
           R"({"type": "MoveLogicButton", "targetTransform": )" + Target("Move") +
               R"(, "movePositions": [[0, 0, 0], [10, 0, 0], [20, 0, 0]]})",
           "MoveLogicButton"),
      Dial("Round", 0, 110,
           R"({"type": "RoundLogicButton", "targetTransform": )" + Target("Round") +
               R"(, "degrees": [[0, 0, 0], [0, 0, 30], [0, 0, 60]]})",
           "RoundLogicButton"),
      Dial("Scale", 110, 110,
           R"({"type": "ScaleLogicButton", "targetTransform": )" + Target("Scale") +
               R"(, "scales": [[1, 1, 1], [2, 2, 1], [3, 3, 1]]})",
           "ScaleLogicButton"),
      Dial("Single", 220, 110, R"({"type": "LetterLogicButton", "letterText": )" + Self("Single") + R"(, "letters": ["X"]})",
           "LetterLogicButton"),
      Dial("NoPictures", 330, 110, R"({"type": "ImageLogicButton", "buttonImage": )" + Self("NoPictures") + "}",
           "ImageLogicButton"),
      // Answers 1, 2 (and a third that no dial has); needs Item004 used and LogicFlag009 set.
      Dial("Check", 0, 220,
           R"({"type": "LogicCheckBaseButton", "logicFlag": "LogicFlag008", "buttons": [)" + Self("Colour") + ", " +
               Self("Letter") + R"(], "answers": [1, 2, 0], "needUsedItems": ["Item004"],
               "needClearLogics": ["LogicFlag009"], "correctSound": "yes", "incorrectSound": "no"})",
           "LogicCheckBaseButton"),
      Dial("Order", 110, 220, R"({"type": "OrderLogicButton", "buttonType": "OrderButton7"})", "OrderLogicButton"),
  };
  std::string children;
  // The comma goes before every dial but the first: JSON allows none after the last.
  for (const auto& d : dials) children += (children.empty() ? "" : ", ") + d;
  // The panel starts inactive, so SetUp() has to enter the room before the dials can be tapped.
  return R"({"name": "Panel", "active": false, "rect": [100, 200, 500, 500], "rotation": [0, 0, 90],
             "components": [{"type": "Room"}, {"type": "Image", "tapTarget": false}], "children": [)" +
         children + "]}";
}

// Get, P() and TargetOf() are public because the lambdas of the DialKind table call them from
// outside the class.
class PuzzleButtonTest : public view_testing::ViewTest {
 public:
  using ViewTest::Get;
  std::string P(const std::string& dial) { return kPanel + "/" + dial; }
  engine::Transform& TargetOf(const std::string& dial) { return At(P(dial) + "/Target").transform(); }

 protected:
  // The order matters: the panel's path exists only after Boot(), and Enter() needs it. One frame
  // then runs before the first tap.
  void SetUp() override {
    ViewTest::SetUp();
    Boot(Panel());
    Enter(kPanel);
    Frames(1);
  }
  void TapTimes(const std::string& dial, int times) {
    // Tap() must return the dial's own path, so a tap that lands elsewhere fails here. ASSERT
    // leaves only this helper; the calling test goes on.
    for (int i = 0; i < times; ++i) ASSERT_EQ(Tap(P(dial)), P(dial));
  }
  int Index(const std::string& dial) { return Get<LogicBaseButton>(P(dial)).CurrentIndex(); }
  LogicCheckBaseButton& Check() { return Get<LogicCheckBaseButton>(P("Check")); }
};

// What each dial shows, read back from its target.
struct DialKind {
  // Serves as the object's name under the panel and as the test's suffix, so it must be unique and
  // hold only characters that GoogleTest accepts in a name.
  std::string name;
  // Takes the fixture as an argument because the table is built before any test object exists.
  std::function<bool(PuzzleButtonTest&, int value)> shows;
};
// Lets GoogleTest print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const DialKind& k) { return out << k.name; }

class DialWrapAround : public PuzzleButtonTest, public testing::WithParamInterface<DialKind> {};

TEST_P(DialWrapAround, ThreeValuesTappedFourTimesShowTheSecond) {
  const DialKind& kind = GetParam();
  for (int tap = 1; tap <= 4; ++tap) {
    TapTimes(kind.name, 1);
    // The dials start at 0, so taps 1 to 4 give 1, 2, 0 and 1: the third tap wraps and the fourth
    // shows that the dial still moves on afterwards.
    EXPECT_EQ(Index(kind.name), tap % 3) << "tap " << tap;
    EXPECT_TRUE(kind.shows(*this, tap % 3)) << "tap " << tap;
  }
  EXPECT_EQ(TakeSounds(), (Sounds{"input", "input", "input", "input"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialWrapAround,
    testing::Values(
        DialKind{"Colour",
                 [](PuzzleButtonTest& t, int v) {
                   const engine::Color expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
                   return t.Get<engine::Image>(t.P("Colour")).color == expected[v];
                 }},
        DialKind{"Picture",
                 [](PuzzleButtonTest& t, int v) {
                   return t.Get<engine::Image>(t.P("Picture")).sprite.id == "p" + std::to_string(v);
                 }},
        DialKind{"Letter",
                 [](PuzzleButtonTest& t, int v) {
                   return t.Get<engine::Text>(t.P("Letter")).text == std::string(1, static_cast<char>('A' + v));
                 }},
        DialKind{"Move",
                 [](PuzzleButtonTest& t, int v) {
                   return t.TargetOf("Move").localPosition == engine::Vec3{10.0f * v, 0, 0};
                 }},
        // World rotation: the panel's own 90 degrees do not add up.
        DialKind{"Round",
                 [](PuzzleButtonTest& t, int v) {
                   // For value 2 the target's world turn is 60 degrees although the panel stands
                   // at 90, so its local turn is -30. A quaternion and its negative are the same
                   // turn, hence SameRotation() instead of a comparison by component.
                   return t.TargetOf("Round").Rotation().SameRotation(
                       engine::Quat::FromEuler({0, 0, 30.0f * static_cast<float>(v)}));
                 }},
        DialKind{"Scale",
                 [](PuzzleButtonTest& t, int v) {
                   return t.TargetOf("Scale").localScale == engine::Vec3{v + 1.0f, v + 1.0f, 1};
                 }}),
    [](const testing::TestParamInfo<DialKind>& info) { return info.param.name; });

// With one value the next index after 0 is 0 again, yet each tap still sounds. With no values
// there is no index to move to, and a plain modulo by the list's size would divide by zero.
TEST_F(PuzzleButtonTest, ADialOfOneValueStaysAndADialWithoutPicturesShowsNothing) {
  TapTimes("Single", 2);
  EXPECT_EQ(Index("Single"), 0);
  EXPECT_EQ(Get<engine::Text>(P("Single")).text, "X");
  EXPECT_EQ(TakeSounds(), (Sounds{"input", "input"}));

  TapTimes("NoPictures", 2);
  EXPECT_EQ(Index("NoPictures"), 0);
  EXPECT_TRUE(Get<engine::Image>(P("NoPictures")).sprite.Empty());
}

TEST_F(PuzzleButtonTest, TheCheckFailsUntilItemsFlagsAndDialsAreAllRight) {
  int corrected = 0;
  // Declared after `corrected`, so the connection is gone before the counter its handler refers
  // to.
  const engine::ScopedConnection counting =
      Check().Corrected.Connect(LogicCheckBaseButton::CorrectHandler::Function([&] { ++corrected; }));
  auto check = [&] {
    Tap(P("Check"));
    return TakeSounds();
  };
  // Colour at 1 and Letter at 2 match the answers, so the next two refusals can only come from the
  // item and the flag.
  TapTimes("Colour", 1);
  TapTimes("Letter", 2);
  TakeSounds();

  Data().SaveItemStatus(ItemTypes::Item004, ItemStatus::Belonging);
  Data().SaveFlagStatus(LogicFlags::LogicFlag009, LogicStatus::Clear);
  EXPECT_EQ(check(), Sounds{"no"}) << "the needed item is only held";

  Data().SaveItemStatus(ItemTypes::Item004, ItemStatus::Used);
  Data().SaveFlagStatus(LogicFlags::LogicFlag009, LogicStatus::OriginalStatus);
  EXPECT_EQ(check(), Sounds{"no"}) << "the needed flag is not Clear";

  Data().SaveFlagStatus(LogicFlags::LogicFlag009, LogicStatus::Clear);
  // Letter wraps from 2 to 0 while item and flag are now right, which leaves the dial as the one
  // wrong condition.
  TapTimes("Letter", 1);
  TakeSounds();
  EXPECT_EQ(check(), Sounds{"no"}) << "a dial is wrong";
  EXPECT_EQ(Index("Letter"), 0) << "a failed check leaves the dials alone";
  EXPECT_EQ(Index("Colour"), 1);
  EXPECT_EQ(corrected, 0);
  EXPECT_FALSE(Data().IsClearFlag(LogicFlags::LogicFlag008));

  TapTimes("Letter", 2);
  TakeSounds();
  EXPECT_EQ(check(), Sounds{"yes"}) << "answers beyond the dials are not looked at";
  EXPECT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag008));
  EXPECT_EQ(corrected, 1);
  EXPECT_EQ(check(), Sounds{"yes"}) << "a second right check counts again";
  EXPECT_EQ(corrected, 2);
}

TEST_F(PuzzleButtonTest, TheCheckResetsItsDialsOnlyWhileTheMarkIsSet) {
  TapTimes("Colour", 2);
  TapTimes("Letter", 1);
  TapTimes("Picture", 1);
  // Saving the input under the check's own flag leaves nothing to reset, so the call below must
  // not touch the dials.
  Data().SaveInput(LogicFlags::LogicFlag008);
  Check().ResetInput();
  EXPECT_EQ(Index("Colour"), 2);

  // The two resets differ: the one on the data sets the mark, the one on the check acts on it,
  // puts its dials back to 0 and leaves the mark cleared.
  Data().ResetInput();
  Check().ResetInput();
  EXPECT_EQ(Index("Colour"), 0);
  EXPECT_EQ(Index("Letter"), 0);
  EXPECT_EQ(Get<engine::Image>(P("Colour")).color, (engine::Color{1, 0, 0, 1})) << "the first value is shown";
  EXPECT_FALSE(Data().NeedReset(LogicFlags::LogicFlag008));
  EXPECT_EQ(Index("Picture"), 1) << "not one of its dials";
}

TEST_F(PuzzleButtonTest, AnOrderButtonSoundsAndReportsItsType) {
  Tap(P("Order"));
  EXPECT_EQ(TakeSounds(), Sounds{"input"}) << "with no handler: the click sound only";

  std::vector<OrderButtonTypes> reported;
  // The scene gives the type as the text "OrderButton7"; the handler must receive the matching
  // enum value.
  auto& button = Get<OrderLogicButton>(P("Order"));
  const engine::ScopedConnection reporting =
      button.Clicked.Connect(OrderLogicButton::ClickHandler::Function([&](OrderButtonTypes t) { reported.push_back(t); }));
  Tap(P("Order"));
  EXPECT_EQ(reported, std::vector<OrderButtonTypes>{OrderButtonTypes::OrderButton7});
  EXPECT_EQ(TakeSounds(), Sounds{"input"});
}

}  // namespace
