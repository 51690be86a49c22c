#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/ui.h"
#include "game/navigation/room.h"
#include "game/navigation/room_manager.h"
#include "game/puzzles/logic_base_button.h"
#include "game/puzzles/logic_check_base_button.h"
#include "game/state/data_manager.h"
#include "tests/support/real_content_game.h"

namespace {

using nlohmann::json;
using testing_support::SourcePath;
using testing_support::TempDir;

// Every copy of a lock's dial that a wider view of the real stage draws
// (content/stage/dials.json) shows what the dial shows in its close-up:
// the same picture, tint, letter, and the same turn, offset and size of its
// moving piece, in the copy's own units.
class DialCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::ErrorOr<void> started = real.Start(saves.path);
    ASSERT_FALSE(started.IsError()) << started.ErrorText();
    for (const char* line : {"wait 1.1", "tap /Stage1", "wait 1.1", "tap /Title/Start", "wait 4.1"})
      ASSERT_TRUE(real.automation->Execute(line).value("ok", false)) << line;
    std::ifstream(SourcePath("content/stage/dials.json")) >> dials;
    ASSERT_FALSE(dials.empty());
  }

  engine::GameObject& At(const std::string& path) {
    engine::GameObject* o = real.game->GetRuntime().FindPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  void Show(const std::string& view) {
    RoomManager::Instance()->MoveRoom(At("/Game/Rooms/V" + view).GetComponent<Room>());
    real.game->StepFrames(1);
  }
  static std::string Copy(const std::string& view, const json& entry) {
    return "/Game/Rooms/V" + view + "/Dial_" + entry["puzzle"].get<std::string>() + "_" +
           std::to_string(entry["dial"].get<int>()) + "/Face";
  }
  engine::GameObject& DialOf(const json& entry) {
    const auto* check = At("/Game/Rooms/V" + entry["puzzle"].get<std::string>() + "/Input/Check")
                            .GetComponent<LogicCheckBaseButton>();
    const LogicBaseButton* dial = check ? check->Dial(entry["dial"].get<int>()) : nullptr;
    if (!dial) throw std::runtime_error("no dial for " + entry.dump());
    return dial->gameObject();
  }

  // What differs between the dial's drawing and the copy's, part by part;
  // the copy's own place and scale aside.
  static std::string Differences(const engine::GameObject& dial, const engine::GameObject& copy, bool root) {
    std::string out;
    const auto* di = dial.GetComponent<engine::Image>();
    const auto* ci = copy.GetComponent<engine::Image>();
    if (di && ci && (di->sprite.id != ci->sprite.id || !(di->color == ci->color)))
      out += copy.Path() + " draws " + ci->sprite.id + ", the dial " + di->sprite.id + "\n";
    const auto* dt = dial.GetComponent<engine::Text>();
    const auto* ct = copy.GetComponent<engine::Text>();
    if (dt && ct && dt->text != ct->text) out += copy.Path() + " reads " + ct->text + ", the dial " + dt->text + "\n";
    if (!root) {
      const engine::Transform& d = dial.transform();
      const engine::Transform& c = copy.transform();
      if (!(d.localPosition == c.localPosition) || !(d.localScale == c.localScale) ||
          !d.Rotation().SameRotation(c.Rotation()))
        out += copy.Path() + " is placed, turned or sized otherwise than the dial's\n";
    }
    for (const auto& child : dial.Children()) {
      const engine::GameObject* twin = nullptr;
      for (const auto& c : copy.Children())
        if (c->Name() == child->Name()) twin = c.get();
      out += twin ? Differences(*child, *twin, false) : copy.Path() + " has no " + child->Name() + "\n";
    }
    return out;
  }

  TempDir saves;
  testing_support::RealContentGame real;
  json dials;
};

TEST_F(DialCopies, EachCopyShowsItsDialAsSetAndGoesOnceTheLockIsSolved) {
  for (const auto& [view, entries] : dials.items()) {
    for (const json& entry : entries) {
      SCOPED_TRACE(view + ": " + entry.dump());
      Show(entry["puzzle"]);  // its first visit clears the dials
      engine::GameObject& dial = DialOf(entry);
      dial.GetComponent<LogicBaseButton>()->OnClicked();
      Show(view);
      EXPECT_TRUE(At(Copy(view, entry)).ActiveInHierarchy());
      EXPECT_EQ(Differences(dial, At(Copy(view, entry)), true), "");
      dial.GetComponent<LogicBaseButton>()->ResetInput();
    }
  }
  // Solved: the view draws the drawer or lid open, and no copy of its dials over it.
  json puzzles;
  std::ifstream(SourcePath("content/stage/puzzles.json")) >> puzzles;
  for (const json& p : puzzles["puzzles"])
    DataManager::Instance()->SaveFlagStatus(static_cast<LogicFlags>(std::stoi(p["flag"].get<std::string>().substr(9)) - 1),
                                            LogicStatus::Clear);
  for (const auto& [view, entries] : dials.items()) {
    Show(view);
    for (const json& entry : entries) EXPECT_FALSE(At(Copy(view, entry)).ActiveInHierarchy()) << Copy(view, entry);
  }
}

}  // namespace
