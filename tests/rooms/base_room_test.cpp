/*
 * Boots rooms built from small JSON snippets, taps their one spot and checks what picking up or
 * using an item does, and in which order. Tracing subclasses write the steps they override into a
 * log owned by the fixture, reached through a file-wide pointer because the views are created by
 * type name and not by the tests. A test boots a view, hands out items, enters the room, selects
 * if needed, taps, and then compares log, sounds, item status and picture. Use results are also
 * covered by a table of configurations, each run with a single tap.
 */
#include <gtest/gtest.h>

#include "game/rooms/get_room_manager.h"
#include "game/rooms/use_room_manager.h"
#include "tests/rooms/view_test_support.h"

namespace {

using view_testing::Sounds;
using view_testing::Spot;
using view_testing::View;

using Trace = std::vector<std::string>;
// Points at the current fixture's steps and is set in SetUp, before a test boots a view that could
// write to it.
Trace* trace = nullptr;

// A stage-like pick-up view: overrides the tap handler and the animation hooks.
class TracingGetView : public GetRoomManager {
 protected:
  void GetItem(EventButton& eventButton) override {
    trace->push_back("GetItem " + eventButton.gameObject().Name());
    GetRoomManager::GetItem(eventButton);
  }
  void OnAnimeStart() override {
    trace->push_back("OnAnimeStart");
    GetRoomManager::OnAnimeStart();
  }
  void OnAnimeEnd() override {
    trace->push_back("OnAnimeEnd");
    GetRoomManager::OnAnimeEnd();
  }
};

// Records what a use has done by the time each step runs.
class TracingUseView : public UseRoomManager {
 public:
  static inline headless::RecordingSound* sound = nullptr;

 protected:
  // The base runs first, so the snapshot shows what UsedItem itself has changed. A sound or gift
  // missing here but present at OnAnimeStart came in between.
  bool UsedItem(const UseParameter& param) override {
    const bool used = UseRoomManager::UsedItem(param);
    trace->push_back("UsedItem " + std::string(used ? "true" : "false") + " " + Snapshot(param));
    return used;
  }
  // Does not call the base hook, so the trace of a use stops at this entry; the table tests, which
  // look at the picture afterwards, boot a plain UseRoomManager instead.
  void OnAnimeStart() override { trace->push_back("OnAnimeStart " + Snapshot(useParam)); }

 private:
  // Reads the configured use item, not the selected one. The status is printed as its enum number,
  // 1 while held and 2 once used, and the sound count covers whatever was played since the test
  // last emptied the recorder.
  std::string Snapshot(const UseParameter& param) const {
    const auto status = DataManager::Instance()->getItemStatus(param.ItemType);
    return "item=" + std::to_string(static_cast<int>(status)) +
           " flag=" + std::to_string(DataManager::Instance()->IsClearFlag(param.UsedFlag)) +
           " sounds=" + std::to_string(sound->Played().size()) +
           " gift=" + std::to_string(ItemManager::Instance()->HaveItem(param.ItemGotAfterUsed));
  }
};

// One second in all, with a sound on the first frame only, so two waits of 0.5 land on the frame
// change and on the end.
const std::string kFrames =
    R"([{"AnimeSprite": "f1", "Sound": "whoosh", "Duration": 0.5}, {"AnimeSprite": "f2", "Duration": 0.5}])";

// frames is pasted in as a raw JSON array, "[]" meaning no animation. The GetButton path has to
// match the spot that Spot adds, so name "Pick" gives "/Game/Rooms/Pick/Spot" in both.
std::string PickView(const std::string& name, const std::string& frames) {
  const std::string path = "/Game/Rooms/" + name;
  return View(name,
              R"({"type": "TracingGetView", "getParam": {"ItemType": "Item002", "BeforeSprite": "before",
                  "AfterSprite": "after", "GetButton": ")" +
                  path + R"(/Spot", "AnimeParamList": )" + frames + "}}",
              Spot(path, "Spot", 300, 400, "pickup"));
}

// extra lands inside useParam straight after UseButton, so it must be empty or begin with a comma.
std::string UseView(const std::string& name, const std::string& type, const std::string& extra) {
  const std::string path = "/Game/Rooms/" + name;
  return View(name,
              R"({"type": ")" + type + R"(", "useParam": {"ItemType": "Item003", "BeforeSprite": "before",
                  "AfterSprite": "after", "UseButton": ")" +
                  path + R"(/Spot")" + extra + "}}",
              Spot(path, "Spot", 300, 400, "use"));
}

class BaseRoomTest : public view_testing::ViewTest {
 protected:
  void RegisterTestTypes(engine::TypeRegistry& r) override {
    r.Add<TracingGetView>("TracingGetView", "GetRoomManager");
    r.Add<TracingUseView>("TracingUseView", "UseRoomManager");
  }
  // gtest builds a new fixture for each test, so both pointers must be set again; left alone they
  // would point into the fixture of the last test.
  void SetUp() override {
    ViewTest::SetUp();
    trace = &steps;
    TracingUseView::sound = &sound;
  }
  // Empties the log as it returns it, so each check sees only the steps since the previous one.
  Trace Take() { return std::exchange(steps, {}); }
  Trace steps;
};

TEST_F(BaseRoomTest, AnEmptyAnimationStartsAndEndsWithinTheTapAndNeverLocks) {
  Boot(PickView("Pick", "[]"));
  Enter("/Game/Rooms/Pick");
  EXPECT_EQ(Picture("/Game/Rooms/Pick"), "before");

  // Tap returns the path of the object that took the tap. The test advances no time after it, so
  // the whole pick-up must have run inside the tap.
  EXPECT_EQ(Tap("/Game/Rooms/Pick/Spot"), "/Game/Rooms/Pick/Spot");
  EXPECT_EQ(Take(), (Trace{"GetItem Spot", "OnAnimeStart", "OnAnimeEnd"})) << "the override receives the tap";
  EXPECT_EQ(TakeSounds(), Sounds{"pickup"});
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(Shown("/Game/UI"));
  EXPECT_EQ(Status(ItemTypes::Item002), ItemStatus::Belonging);
  EXPECT_EQ(Picture("/Game/Rooms/Pick"), "after") << "redrawn at once";
  EXPECT_FALSE(Shown("/Game/Rooms/Pick/Spot"));
}

TEST_F(BaseRoomTest, FramesLockTheGameUiUntilTheLastFrameHasPlayed) {
  Boot(PickView("Pick", kFrames));
  Enter("/Game/Rooms/Pick");

  Tap("/Game/Rooms/Pick/Spot");
  EXPECT_EQ(Take(), (Trace{"GetItem Spot", "OnAnimeStart"}));
  EXPECT_EQ(TakeSounds(), (Sounds{"pickup", "whoosh"}));
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(Shown("/Game/UI"));
  EXPECT_EQ(Picture("/Game/Rooms/Pick"), "f1");
  EXPECT_TRUE(Shown("/Game/Rooms/Pick/Spot")) << "the spot goes only at the redraw";
  EXPECT_EQ(Tap("/Game/Rooms/Pick/Spot"), "") << "taps are blocked meanwhile";
  EXPECT_EQ(Tap("/Game/Items/Slot0"), "");

  Wait(0.5f);
  EXPECT_EQ(Picture("/Game/Rooms/Pick"), "f2");
  EXPECT_TRUE(Locked());
  Wait(0.5f);
  EXPECT_EQ(Take(), Trace{"OnAnimeEnd"});
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(Shown("/Game/UI"));
  EXPECT_EQ(Picture("/Game/Rooms/Pick"), "after");
  EXPECT_FALSE(Shown("/Game/Rooms/Pick/Spot"));
}

TEST_F(BaseRoomTest, LeavingTheViewEndsItsAnimationWithoutOnAnimeEnd) {
  Boot(PickView("Pick", kFrames));
  Enter("/Game/Rooms/Pick");
  Tap("/Game/Rooms/Pick/Spot");
  Take();

  Enter("/Game/Rooms/Lobby");
  // Twice the one second that the frames last, so an animation still running would have reached
  // OnAnimeEnd.
  Wait(2.0f);
  EXPECT_EQ(Take(), Trace{});
  EXPECT_EQ(Picture("/Game/Rooms/Pick"), "f1");
}

TEST_F(BaseRoomTest, HandlersLiveOnlyWhileTheViewIsActiveAndOnlyOnce) {
  Boot(PickView("Pick", "[]"));
  Enter("/Game/Rooms/Pick");
  Enter("/Game/Rooms/Lobby");
  // Bypasses the tap lookup, so the result depends only on which handlers are connected.
  Get<EventButton>("/Game/Rooms/Pick/Spot").OnClicked();
  EXPECT_EQ(Take(), Trace{}) << "left: the spot reaches no handler";
  EXPECT_EQ(Status(ItemTypes::Item002), ItemStatus::None);

  Enter("/Game/Rooms/Pick");
  Get<EventButton>("/Game/Rooms/Pick/Spot").OnClicked();
  EXPECT_EQ(Take(), (Trace{"GetItem Spot", "OnAnimeStart", "OnAnimeEnd"})) << "entered twice, registered once";
}

TEST_F(BaseRoomTest, LeavingTakesOffTheViewsOwnHandlersAndNoOneElses) {
  Boot(PickView("Pick", "[]"));
  auto& spot = Get<EventButton>("/Game/Rooms/Pick/Spot");
  int foreignTaps = 0;
  // Declared after the counter, so it is destroyed before the variable its lambda refers to.
  const engine::ScopedConnection foreign =
      spot.Clicked.Connect(EventButton::ClickHandler::Function([&](EventButton&) { ++foreignTaps; }));
  Enter("/Game/Rooms/Pick");
  Enter("/Game/Rooms/Lobby");
  spot.OnClicked();
  EXPECT_EQ(Take(), Trace{}) << "the view's handler left with it";
  EXPECT_EQ(foreignTaps, 1) << "a handler the view did not add stays";
}

TEST_F(BaseRoomTest, AUseRemovesAndFlagsThenSoundsThenGivesThenAnimates) {
  Boot(UseView("Use", "TracingUseView", R"(, "UsedFlag": "LogicFlag004", "ItemGotAfterUsed": "Item005")"));
  // The order fixes the slots: Item003 goes to slot 0 and Item001 to slot 1, which the icon paths
  // below rely on.
  Give(ItemTypes::Item003);
  Give(ItemTypes::Item001);
  Enter("/Game/Rooms/Use");

  // Nothing selected, then the wrong item: silent, nothing changes.
  Tap("/Game/Rooms/Use/Spot");
  Select(ItemTypes::Item001);
  sound.calls.clear();
  Tap("/Game/Rooms/Use/Spot");
  EXPECT_EQ(Take(), (Trace{"UsedItem false item=1 flag=0 sounds=0 gift=0", "UsedItem false item=1 flag=0 sounds=0 gift=0"}));
  EXPECT_EQ(TakeSounds(), Sounds{});
  // The refused item wiggles in its slot; the other item stays still.
  const engine::Transform& refused = At("/Game/Items/Slot1/Icon").transform();
  const engine::Transform& other = At("/Game/Items/Slot0/Icon").transform();
  float turned = 0;
  // Steps one frame at a time to catch the largest tilt, since the icon is back at rest by the
  // end.
  for (int i = 0; i < 24; ++i) {
    Frames(1);
    const float z = refused.localRotation.ToEuler().z;
    // A small turn the other way reads as an angle just below 360: 358 becomes min(358, 2) = 2
    // degrees.
    turned = std::max(turned, std::min(z, 360 - z));
    EXPECT_TRUE(other.localRotation.SameRotation(engine::Quat::Identity()));
  }
  EXPECT_GT(turned, 1.5f);
  EXPECT_TRUE(refused.localRotation.SameRotation(engine::Quat::Identity())) << "at rest again";

  Select(ItemTypes::Item003);
  sound.calls.clear();
  Tap("/Game/Rooms/Use/Spot");
  // After UsedItem the item is used and the flag set, with no sound or gift yet; both are there by
  // OnAnimeStart.
  EXPECT_EQ(Take(), (Trace{"UsedItem true item=2 flag=1 sounds=0 gift=0", "OnAnimeStart item=2 flag=1 sounds=1 gift=1"}));
  EXPECT_EQ(TakeSounds(), Sounds{"use"});
  EXPECT_EQ(Items().GetSelectedItem(), ItemTypes::None);
}

// Each row: how the use spot is configured, what the bar holds, what one
// tap with the use item selected leaves behind.
struct UseCase {
  std::string name;
  std::string config;
  std::vector<ItemTypes> alsoHeld;  // filled into the bar after the use item
  ItemStatus useItemAfter;
  bool flagAfter;
  bool giftHeldAfter;
  Sounds sounds;
  std::string picture;
};
std::ostream& operator<<(std::ostream& out, const UseCase& c) { return out << c.name; }

class UseCases : public BaseRoomTest, public testing::WithParamInterface<UseCase> {};

TEST_P(UseCases, OneTapWithTheUseItemSelected) {
  const UseCase& c = GetParam();
  Boot(UseView("Use", "UseRoomManager", c.config));
  Give(ItemTypes::Item003);
  for (ItemTypes item : c.alsoHeld) Give(item);
  Enter("/Game/Rooms/Use");
  Select(ItemTypes::Item003);
  sound.calls.clear();

  Tap("/Game/Rooms/Use/Spot");
  EXPECT_EQ(Status(ItemTypes::Item003), c.useItemAfter);
  EXPECT_EQ(Data().IsClearFlag(LogicFlags::LogicFlag004), c.flagAfter);
  EXPECT_EQ(Items().HaveItem(ItemTypes::Item005), c.giftHeldAfter);
  EXPECT_EQ(TakeSounds(), c.sounds);
  EXPECT_EQ(Picture("/Game/Rooms/Use"), c.picture);
  for (ItemTypes item : c.alsoHeld) EXPECT_TRUE(Items().HaveItem(item)) << "nothing else leaves the bar";
}

// Together with Item003 these fill the bar's six slots. Item005 is left out because it is the
// gift.
const std::vector<ItemTypes> kFiveOthers{ItemTypes::Item001, ItemTypes::Item002, ItemTypes::Item004,
                                         ItemTypes::Item006, ItemTypes::Item007};

// The picture "after" follows from the use item being used or from the flag being set: Defaults
// gets there by the item, Flag by the flag while the item stays, and KeepsItem has neither. A gift
// already held does not stop a use.
INSTANTIATE_TEST_SUITE_P(
    Use, UseCases,
    testing::Values(
        UseCase{"Defaults", "", {}, ItemStatus::Used, false, false, {"use"}, "after"},
        // The item stays, so the spot does not count as used: the view still shows its before picture.
        UseCase{"KeepsItem", R"(, "RemoveItem": false)", {}, ItemStatus::Belonging, false, false, {"use"}, "before"},
        UseCase{"Flag", R"(, "RemoveItem": false, "UsedFlag": "LogicFlag004")", {}, ItemStatus::Belonging, true, false,
                {"use"}, "after"},
        UseCase{"Gift", R"(, "ItemGotAfterUsed": "Item005")", {}, ItemStatus::Used, false, true, {"use"}, "after"},
        UseCase{"GiftAlreadyHeld", R"(, "ItemGotAfterUsed": "Item005")", {ItemTypes::Item005}, ItemStatus::Used, false,
                true, {"use"}, "after"},
        // A full bar: removing the use item frees the slot the gift goes into.
        UseCase{"GiftIntoTheFreedSlot", R"(, "ItemGotAfterUsed": "Item005")", kFiveOthers, ItemStatus::Used, false,
                true, {"use"}, "after"},
        // A full bar and the use item kept: the gift could not enter, so nothing happens at all.
        UseCase{"GiftRefusedByAFullBar", R"(, "RemoveItem": false, "UsedFlag": "LogicFlag004", "ItemGotAfterUsed": "Item005")",
                kFiveOthers, ItemStatus::Belonging, false, false, {}, "before"}),
    [](const testing::TestParamInfo<UseCase>& info) { return info.param.name; });

TEST_F(BaseRoomTest, TheGiftOfARefusedUseArrivesOnceASlotIsFree) {
  Boot(UseView("Use", "UseRoomManager", R"(, "RemoveItem": false, "UsedFlag": "LogicFlag004", "ItemGotAfterUsed": "Item005")"));
  Give(ItemTypes::Item003);
  for (ItemTypes item : kFiveOthers) Give(item);
  Enter("/Game/Rooms/Use");
  Select(ItemTypes::Item003);
  Tap("/Game/Rooms/Use/Spot");
  ASSERT_FALSE(Items().HaveItem(ItemTypes::Item005));
  EXPECT_EQ(Items().GetSelectedItem(), ItemTypes::Item003) << "the refused use leaves the selection alone";

  Items().RemoveItem(ItemTypes::Item001);
  // Room for one item is enough. No new Select is needed, as the refused tap kept Item003
  // selected.
  Tap("/Game/Rooms/Use/Spot");
  EXPECT_TRUE(Items().HaveItem(ItemTypes::Item005));
  EXPECT_TRUE(Data().IsClearFlag(LogicFlags::LogicFlag004));
}

}  // namespace
