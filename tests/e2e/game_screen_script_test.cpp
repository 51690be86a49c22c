/*
 * Plays one long walk through a small test scene from a single script and compares the reported
 * state with the expected one along the way. The script asks for `state` before the first step and
 * after each one, so states and steps alternate in the answers, and two lambdas turn a step number
 * into an index. Slots builds the expected item bar, and TappableArrows picks the usable arrows
 * out of a state. The steps depend on one another: an item picked up early is used later, and the
 * restart near the end shows what the store brings back.
 */
#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::RunMoonbay;
using testing_support::SourcePath;
using testing_support::TempDir;

// Builds all six slots from the leading ones: past the end of `items` a slot is empty, past the
// end of `statuses` it is "None". Slots({nullptr, "Item002"}) means an empty slot 0, Item002 in
// slot 1 and four more empty slots. `stored` repeats `item`, so a comparison also fails when a
// slot reports two different values.
json Slots(std::vector<json> items, std::vector<std::string> statuses = {}) {
  json slots = json::array();
  for (std::size_t i = 0; i < 6; ++i) {
    const json item = i < items.size() ? items[i] : json(nullptr);
    slots.push_back(json{{"item", item}, {"status", i < statuses.size() ? statuses[i] : "None"}, {"stored", item}});
  }
  return slots;
}

// Keeps the order of the state's list, so callers compare order as well as names.
// "/Game/UI/LeftArrow" becomes "LeftArrow".
std::vector<std::string> TappableArrows(const json& state) {
  std::vector<std::string> arrows;
  for (const auto& t : state["tappable"]) {
    const std::string path = t["path"];
    if (path.ends_with("Arrow")) arrows.push_back(path.substr(path.rfind('/') + 1));
  }
  return arrows;
}

// Plays the test scene through the headless protocol as a player would, and
// reads `state` after every step.
TEST(GameScreenScript, EnterWalkPickUpSelectZoomUseAndContinueAfterARestart) {
  TempDir work;
  // The checks below number these from 1. Slot 0 is tapped at 8 to select and at 9 to zoom, then
  // again at 12, because closing the dialog at 11 clears the selection and Item001 must be
  // selected when the lock is tapped at 14.
  const std::vector<std::string> steps{
      "tap /Title/Start",
      "tap /Game/UI/LeftArrow",
      "tap /Game/Rooms/Hall/Key",
      "tap /Game/UI/RightArrow",
      "tap /Game/Rooms/Entrance/DrawerSpot",
      "tap /Game/Rooms/Drawer/Coin",
      "tap /Game/UI/DownArrow",
      "tap /Game/Items/Slot0",
      "tap /Game/Items/Slot0",
      "tap /Game/Items/Slot1",
      "tap /Game/ItemDialog/Close",
      "tap /Game/Items/Slot0",
      "tap /Game/UI/RightArrow",
      "tap /Game/Rooms/Study/Lock",
      "restart",
      "tap /Title/Start",
  };
  std::string script = "state\n";
  for (const auto& step : steps) script += step + "\nstate\n";
  script += "quit\n";
  const auto scriptFile = work.path / "walk.txt";
  std::ofstream(scriptFile) << script;

  auto run = RunMoonbay({"--headless", "--content", SourcePath("tests/fixtures/game_screen"), "--save-dir",
                         (work.path / "saves").string(), "--script", scriptFile.string()},
                        "", work);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto answers = run.Answers();
  // Two answers per step, plus the first `state` and the `quit`: 16 steps give 34.
  ASSERT_EQ(answers.size(), 2 * steps.size() + 2) << run.out;
  for (const auto& a : answers) ASSERT_TRUE(a["ok"]) << a;
  // The state after step i (0 is before the first step).
  auto state = [&](std::size_t i) { return answers[i * 2]; };
  // The tap of step 3 is answers[5] and the state after it answers[6]. Step 0 has no hit, and its
  // unsigned index would wrap around.
  auto hit = [&](std::size_t i) { return answers[i * 2 - 1]["hit"]; };

  EXPECT_EQ(state(0)["screen"], "title");
  EXPECT_TRUE(state(0)["view"].is_null());

  EXPECT_EQ(state(1)["screen"], "game");
  EXPECT_EQ(state(1)["view"], "Entrance");
  EXPECT_TRUE(state(1)["previousView"].is_null());
  EXPECT_EQ(state(1)["locked"], false);
  EXPECT_EQ(state(1)["slots"], Slots({}));
  EXPECT_EQ(TappableArrows(state(1)), (std::vector<std::string>{"LeftArrow", "RightArrow"}));

  EXPECT_EQ(state(2)["view"], "Hall");
  EXPECT_EQ(state(2)["previousView"], "Entrance");

  EXPECT_EQ(hit(3), "/Game/Rooms/Hall/Key");
  EXPECT_EQ(state(3)["slots"], Slots({"Item001"}));
  EXPECT_EQ(state(3)["items"], (json{{"Item001", "Belonging"}}));

  EXPECT_EQ(state(5)["view"], "Drawer");
  EXPECT_EQ(TappableArrows(state(5)), std::vector<std::string>{"DownArrow"});
  EXPECT_EQ(state(6)["slots"], Slots({"Item001", "Item002"}));
  EXPECT_EQ(state(7)["view"], "Entrance");
  EXPECT_EQ(state(7)["previousView"], "Drawer");

  EXPECT_EQ(state(8)["slots"], Slots({"Item001", "Item002"}, {"Selected"}));
  EXPECT_EQ(state(8)["dialogs"]["item"], false);

  EXPECT_EQ(state(9)["slots"], Slots({"Item001", "Item002"}, {"Zoomed"}));
  EXPECT_EQ(state(9)["dialogs"]["item"], true);
  EXPECT_EQ(state(9)["dialogs"]["itemType"], "Item001");
  EXPECT_TRUE(TappableArrows(state(9)).empty()) << "arrows are unusable while the dialog is open";

  EXPECT_EQ(state(10)["slots"], Slots({"Item001", "Item002"}, {"Zoomed", "Selected"}));
  EXPECT_EQ(state(10)["dialogs"]["itemType"], "Item001") << "selecting another item keeps the dialog on the zoomed one";

  // Closing the dialog puts both slots back to "None", the selected one as well as the zoomed one.
  EXPECT_EQ(state(11)["slots"], Slots({"Item001", "Item002"}));
  EXPECT_EQ(state(11)["dialogs"]["item"], false);
  EXPECT_EQ(TappableArrows(state(11)), (std::vector<std::string>{"LeftArrow", "RightArrow"}));

  EXPECT_EQ(state(13)["view"], "Study");
  EXPECT_EQ(hit(14), "/Game/Rooms/Study/Lock");
  // The used item leaves a gap: Item002 stays in slot 1 and does not move up.
  EXPECT_EQ(state(14)["slots"], Slots({nullptr, "Item002"}));
  EXPECT_EQ(state(14)["items"], (json{{"Item001", "Used"}, {"Item002", "Belonging"}}));
  EXPECT_EQ(state(14)["flags"], (json{{"LogicFlag001", "Clear"}}));

  EXPECT_EQ(state(15)["screen"], "title");
  EXPECT_EQ(state(15)["flags"], (json{{"LogicFlag001", "Clear"}}));
  // The lock was opened in the Study, but the game starts again at the Entrance: items and flags
  // survive the restart, the view does not.
  EXPECT_EQ(state(16)["view"], "Entrance");
  EXPECT_EQ(state(16)["slots"], Slots({nullptr, "Item002"})) << "the bar comes back from the store, none selected";
  EXPECT_EQ(state(16)["locked"], false);
}

}  // namespace
