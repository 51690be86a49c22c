#include <gtest/gtest.h>

#include "tests/rooms/view_test_support.h"

namespace {

using view_testing::View;

// A wide view with pictures that follow the store: an opened drawer (a flag),
// a placed gear (an item used), a closed drawer (the flag not set), a
// taken item's picture (held or used), a picture needing both a flag and an
// item, and a spot (an object target) shown once the flag is set.
std::string Wall() {
  auto picture = [](const std::string& name, const std::string& condition) {
    return R"({"name": ")" + name + R"(", "rect": [100, 100, 50, 50], "components": [{"type": "Image", "sprite": ")" +
           name + R"(", "tapTarget": false}, {"type": "StateShown", )" + condition + "}]}";
  };
  const std::string children =
      picture("Opened", R"("logicFlag": "LogicFlag003")") + ", " +
      picture("Closed", R"("logicFlag": "LogicFlag003", "flagSet": false)") + ", " +
      picture("Gear", R"("itemType": "Item003", "itemStatuses": ["Used"])") + ", " +
      picture("Taken", R"("itemType": "Item004", "itemStatuses": ["Belonging", "Used"])") + ", " +
      picture("Both", R"("logicFlag": "LogicFlag003", "itemType": "Item003", "itemStatuses": ["Used"])") + ", " +
      R"({"name": "Holder", "components": [{"type": "StateShown", "target": "/Game/Rooms/Wall/Spot",
          "logicFlag": "LogicFlag003"}]},
         {"name": "Spot", "rect": [300, 300, 80, 80], "components": [{"type": "Image"}]})";
  return View("Wall", R"({"type": "FlagRoomManager", "flagParam": {"LogicFlag": "LogicFlag020"}})", children);
}

class StateShownTest : public view_testing::ViewTest {
 public:
  struct Seen {
    bool opened, closed, gear, taken, both, spot;
    bool operator==(const Seen&) const = default;
  };

 protected:
  bool PictureShown(const std::string& name) { return Get<engine::Image>("/Game/Rooms/Wall/" + name).shown; }
  Seen Look() {
    return {PictureShown("Opened"), PictureShown("Closed"), PictureShown("Gear"),
            PictureShown("Taken"),  PictureShown("Both"),   Shown("/Game/Rooms/Wall/Spot")};
  }
};

std::ostream& operator<<(std::ostream& out, const StateShownTest::Seen& s) {
  return out << "opened=" << s.opened << " closed=" << s.closed << " gear=" << s.gear << " taken=" << s.taken
             << " both=" << s.both << " spot=" << s.spot;
}

TEST_F(StateShownTest, FollowsTheStoreOnEntryWhileShownAndAfterARestart) {
  Boot(Wall(), "/Game/Rooms/Wall");
  EXPECT_EQ(Look(), (Seen{false, true, false, false, false, false}));

  // Changes made while the view is shown are drawn on the next frame, which
  // the change asks for: a window that sleeps between steps takes it.
  Frames(120);
  const std::optional<double> idle = runtime->NextStepIn();
  SetFlag(LogicFlags::LogicFlag003, 1);
  EXPECT_EQ(runtime->NextStepIn(), std::optional<double>(0.0)) << "idle before: " << idle.value_or(-1);
  Frames(1);
  EXPECT_EQ(Look(), (Seen{true, false, false, false, false, true}));

  // Changes made while another view is shown are drawn when the view comes back.
  Enter("/Game/Rooms/Lobby");
  Frames(1);
  Give(ItemTypes::Item003);
  Give(ItemTypes::Item004);
  Enter("/Game/Rooms/Wall");
  EXPECT_EQ(Look(), (Seen{true, false, false, true, false, true}));
  Data().SaveItemStatus(ItemTypes::Item003, ItemStatus::Used);
  Frames(1);
  EXPECT_EQ(Look(), (Seen{true, false, true, true, true, true}));

  // Any status but exactly Clear counts as not set.
  SetFlag(LogicFlags::LogicFlag003, 100);
  Frames(1);
  EXPECT_EQ(Look(), (Seen{false, true, true, true, false, false}));

  SetFlag(LogicFlags::LogicFlag003, 1);
  Data().SaveItemStatus(ItemTypes::Item004, ItemStatus::Used);
  Restart();
  Enter("/Game/Rooms/Wall");
  EXPECT_EQ(Look(), (Seen{true, false, true, true, true, true}));
}

}  // namespace
