#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/state/easy_save_manager.h"
#include "tests/rooms/view_test_support.h"

namespace stage_testing {

// Items and flags by the numbers the stage's content uses: Item001 is 1.
inline ItemTypes I(int number) { return static_cast<ItemTypes>(number - 1); }
inline LogicFlags F(int number) { return static_cast<LogicFlags>(number - 1); }

// Put on the clear dialog by a test: records, each time the dialog shows,
// whether the stage's cleared mark was already in the collection file.
class MarkProbe : public engine::Component {
 public:
  static inline std::vector<bool> markSeenOnShow;

 protected:
  void OnEnable() override { markSeenOnShow.push_back(EasySaveManager::Load("Moonbay", "Collection", false)); }
};

// Progress to set before a view is entered: item statuses and flag values.
struct Progress {
  std::vector<std::pair<ItemTypes, ItemStatus>> items;
  std::vector<std::pair<LogicFlags, int>> flags;
};

constexpr int kClear = 1;

// The stage fixture of tests/fixtures/stage_house: the game screen with every
// stage controller on a view under /Game/Rooms (V01_01 ... V04_01, plus
// views whose optional objects are left unset, *_Bare), the stage's item
// dialog, hint dialog and clear dialog, and a stage-select scene (number 1).
// The initial view is V01_01, the opening.
class StageTest : public view_testing::ViewTest {
 protected:
  enum class Opening { Seen, AsStored };

  void SetUp() override {
    ViewTest::SetUp();
    runtime.reset();
    loader = std::make_unique<engine::SceneLoader>(types, std::string(MOONBAY_SOURCE_DIR) + "/tests/fixtures/stage_house");
    ASSERT_TRUE(loader->ReadSceneList().empty());
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store});
    MarkProbe::markSeenOnShow.clear();
  }

  // Boots and enters the game screen. Unless the opening is wanted as the
  // store has it, it counts as seen, so the initial view is quiet.
  void StartGame(Opening opening = Opening::Seen) {
    ASSERT_TRUE(runtime->Boot(0)) << runtime->FatalError().value_or("");
    Frames(1);
    if (opening == Opening::Seen) SetFlag(LogicFlags::LogicFlag018, kClear);
    ScreenManager::Instance()->ShowGame();
    Frames(1);
    sound.calls.clear();
  }
  // A killed process started again on the same save store.
  void RestartGame(Opening opening = Opening::Seen) {
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store});
    StartGame(opening);
  }

  void Apply(const Progress& progress) {
    for (const auto& [item, status] : progress.items) Data().SaveItemStatus(item, status);
    for (const auto& [flag, value] : progress.flags) SetFlag(flag, value);
  }
  static std::string Room(const std::string& view) { return "/Game/Rooms/" + view; }
  std::string Child(const std::string& view, const std::string& child) { return Room(view) + "/" + child; }
  void EnterView(const std::string& view) { Enter(Room(view)); }
  std::string ViewPicture(const std::string& view) { return Picture(Room(view)); }
};

// Expected objects of a view: child name -> shown.
using Objects = std::map<std::string, bool>;

// One row of a display table: progress, the view entered, what it shows.
struct Display {
  std::string name;
  std::string view;
  Progress progress;
  std::string picture;  // "" when the view leaves its picture alone
  Objects shown;
};

inline std::ostream& operator<<(std::ostream& out, const Display& d) { return out << d.view << ": " << d.name; }

// Enters the row's view over the row's progress and compares picture and objects.
class DisplayTest : public StageTest, public testing::WithParamInterface<Display> {
 protected:
  void Check() {
    const Display& d = GetParam();
    StartGame();
    Apply(d.progress);
    EnterView(d.view);
    if (!d.picture.empty()) {
      EXPECT_EQ(ViewPicture(d.view), d.picture);
    }
    for (const auto& [child, shown] : d.shown) EXPECT_EQ(Shown(Child(d.view, child)), shown) << child;
  }
};

inline std::string RowName(const testing::TestParamInfo<Display>& info) {
  std::string name = info.param.view + "_" + info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace stage_testing
