/*
 * Builds the JSON of a small but complete game scene and runs it for view tests. Free functions
 * write spots, panels and views as text, and GameScene sets them among the managers, controls and
 * inventory slots. ViewTest then boots that text on a save store in a temporary folder, enters the
 * game screen and offers short helpers to tap, wait, change state and read back what is shown.
 * Object paths tie the pieces together: a path written into a component must match the nesting of
 * the objects. Boot has to come before the helpers that reach a manager.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/save/save_store.h"
#include "engine/ui/ui.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/game_manager.h"
#include "game/navigation/room.h"
#include "game/navigation/room_manager.h"
#include "game/navigation/screen_manager.h"
#include "game/state/data_manager.h"
#include "tests/support/engine_fixture.h"

namespace view_testing {

// JSON of a tappable spot carrying an EventButton, at (x, y) inside its view.
inline std::string Spot(const std::string& parentPath, const std::string& name, int x, int y,
                        const std::string& clickSound = "tap", const std::string& children = "") {
  const std::string path = parentPath + "/" + name;
  // The Button sends its click to the EventButton on the same object, which is why the full path
  // is needed. The size is fixed at 100 by 100, so a spot at (300, 400) reaches to (400, 500).
  // `children` is the inside of a JSON array and may be empty.
  return R"({"name": ")" + name + R"(", "rect": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 100, 100], "components": [{"type": "EventButton", "clickSound": ")" + clickSound +
         R"("}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": ")" + path +
         R"(", "type": "EventButton", "method": "OnClicked"}]}], "children": [)" + children + "]}";
}

// JSON of a plain object that only shows or hides.
inline std::string Panel(const std::string& name) {
  // Without components it has no picture and no click; tests only ask whether it is active.
  return R"({"name": ")" + name + R"(", "rect": [600, 150, 50, 50]})";
}

// JSON of a view: a Room with the view's picture, its controller and children.
inline std::string View(const std::string& name, const std::string& controller, const std::string& children = "",
                        const std::string& roomLinks = "") {
  // The view starts inactive and is shown by moving to its room. Its picture fills the view but is
  // no tap target, so taps reach the spots. `controller` is a whole JSON object, while `roomLinks`
  // holds extra fields for the Room, without a leading comma.
  return R"({"name": ")" + name + R"(", "active": false, "fill": true, "components": [{"type": "Room")" +
         (roomLinks.empty() ? "" : ", " + roomLinks) +
         R"(}, {"type": "Image", "tapTarget": false}, )" + controller + R"(], "children": [)" + children + "]}";
}

// The game scene: managers, title, the game screen with its controls, six
// inventory slots and, under /Game/Rooms, a view without spots (Lobby) and
// the given views. Items Item001 to Item010 have pictures.
inline std::string GameScene(const std::string& views, const std::string& initRoom = "/Game/Rooms/Lobby") {
  std::string slots;
  for (int i = 0; i < 6; ++i) {
    const std::string slot = "/Game/Items/Slot" + std::to_string(i);
    // Slots are 100 wide at a step of 110, so they start at 30, 140 and so on up to 580 and end at
    // 680, inside the 720 wide item bar. The icon starts hidden and takes no taps, leaving them to
    // the slot around it.
    slots += std::string(i ? "," : "") + R"({"name": "Slot)" + std::to_string(i) + R"(", "rect": [)" +
             std::to_string(30 + 110 * i) + R"(, 20, 100, 100], "components": [
        {"type": "ItemButton", "itemImage": ")" + slot + R"(/Icon", "selectedSprite": "slot_on", "normalSprite": "slot"},
        {"type": "Image"}, {"type": "Button", "onClick": [{"target": ")" + slot + R"(", "type": "ItemButton", "method": "OnClicked"}]}],
       "children": [{"name": "Icon", "fill": true, "components": [{"type": "Image", "shown": false, "tapTarget": false}]}]})";
  }
  std::string itemButtons, itemImages;
  for (int i = 0; i < 6; ++i) itemButtons += std::string(i ? ", " : "") + "\"/Game/Items/Slot" + std::to_string(i) + "\"";
  // The pictures are named item1 to item10, in the order of the list.
  for (int i = 1; i <= 10; ++i) itemImages += std::string(i > 1 ? ", " : "") + "\"item" + std::to_string(i) + "\"";
  // The managers name their buttons, screens and groups by full path, so renaming or moving an
  // object below means changing those strings too. The given views follow Lobby in the same array,
  // which is why a comma is added only when there are some.
  return R"({"name": "Views", "objects": [
    {"name": "Managers", "children": [
      {"name": "Data", "components": [{"type": "DataManager", "filePath": "progress"}]},
      {"name": "Rooms", "components": [{"type": "RoomManager", "leftArrowButton": "/Game/UI/Left",
        "downArrowButton": "/Game/UI/Down", "rightArrowButton": "/Game/UI/Right", "hintButton": "/Game/UI/Hint",
        "initRoom": ")" + initRoom + R"("}]},
      {"name": "Screens", "components": [{"type": "ScreenManager", "titleScreen": "/Title", "gameScreen": "/Game"}]},
      {"name": "Items", "components": [{"type": "ItemManager", "itemButtons": [)" + itemButtons +
         R"(], "itemImages": [)" + itemImages + R"(]}]}
    ]},
    {"name": "Title", "fill": true, "components": [{"type": "Image", "tapTarget": false}]},
    {"name": "Game", "fill": true, "components": [{"type": "GameManager", "gameScreen": "/Game", "uiScreen": "/Game/UI",
      "gameGroup": "/Game/Rooms", "uiGroup": "/Game/UI", "itemGroup": "/Game/Items", "itemDialog": "/Game/ItemDialog",
      "hintDialog": "/Game/HintDialog", "clearDialog": "/Game/ClearDialog", "reviewDialog": "/Game/ReviewDialog"}],
     "children": [
      {"name": "Rooms", "fill": true, "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Lobby", "active": false, "fill": true, "components": [{"type": "Room"}, {"type": "Image", "tapTarget": false}]})" +
         (views.empty() ? "" : ", " + views) + R"(]},
      {"name": "UI", "fill": true, "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Left", "rect": [0, 600, 80, 80], "components": [{"type": "ArrowButton", "arrowDirection": "Left"},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Game/UI/Left", "type": "ArrowButton", "method": "OnClicked"}]}]},
        {"name": "Right", "rect": [640, 600, 80, 80], "components": [{"type": "ArrowButton", "arrowDirection": "Right"},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Game/UI/Right", "type": "ArrowButton", "method": "OnClicked"}]}]},
        {"name": "Down", "rect": [320, 960, 80, 80], "components": [{"type": "ArrowButton", "arrowDirection": "Down"},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Game/UI/Down", "type": "ArrowButton", "method": "OnClicked"}]}]},
        {"name": "Hint", "rect": [620, 20, 80, 80], "components": [{"type": "HintButton"}, {"type": "Image"}, {"type": "Button"}]}
      ]},
      {"name": "Items", "rect": [0, 1080, 720, 140], "components": [{"type": "CanvasGroup"}], "children": [)" + slots + R"(]},
      {"name": "ItemDialog", "rect": [60, 200, 600, 700], "components": [{"type": "ItemDialog", "itemImage": "/Game/ItemDialog"}, {"type": "Image"}]},
      {"name": "HintDialog", "rect": [60, 200, 600, 700]},
      {"name": "ClearDialog", "rect": [60, 200, 600, 700]},
      {"name": "ReviewDialog", "rect": [60, 200, 600, 700]}
    ]}
  ]})";
}

// A running game scene on the game screen, driven by taps through hit testing.
class ViewTest : public testing_support::EngineTest {
 protected:
  // The store is opened and its pointer set before the base SetUp, so that whatever the base
  // prepares can already use it.
  void SetUp() override {
    saveStore = engine::SaveStore::Open(saves.path);
    store = saveStore.get();
    EngineTest::SetUp();
  }
  // The reverse of SetUp: the runtime is given a plain pointer to the store, so the store is
  // closed only after the base has torn down.
  void TearDown() override {
    EngineTest::TearDown();
    saveStore.reset();
  }

  // Boots the scene, lets the title screen come up, then enters the game
  // screen, which shows `initRoom`.
  void Boot(const std::string& views, const std::string& initRoom = "/Game/Rooms/Lobby") {
    WriteScenes({GameScene(views, initRoom)});
    EnterGame();
  }
  // Drops everything in memory, as a killed process would, and starts the
  // same scene again on the same save store.
  void Restart() {
    // The old runtime is destroyed first. Assigning alone would build the new one while the old
    // still lived. The save store stays open, so only state that reached it comes back.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store});
    EnterGame();
  }
  // Shared by Boot and Restart. A frame runs after booting and another after the switch to the
  // game screen, and the sounds of both are dropped so that a test begins with an empty list.
  void EnterGame() {
    ASSERT_TRUE(runtime->Boot(0)) << runtime->FatalError().value_or("");
    Frames(1);
    ScreenManager::Instance()->ShowGame();
    Frames(1);
    sound.calls.clear();
  }

  // An object that is active itself still counts as hidden when a parent is inactive.
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
  // Reads the sprite the view holds, even when another view is the current one.
  std::string Picture(const std::string& viewPath) { return Get<engine::Image>(viewPath).sprite.id; }

  // Time is turned into frames at 60 a second, rounded up: 0.5 gives 30 and 0.51 gives 31. The
  // small subtraction keeps float error from adding a frame, as 30.0001 would otherwise become 31.
  void Wait(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f))); }

  // Moves directly, without tapping an arrow. The path must name an object with a Room component.
  void Enter(const std::string& viewPath) { RoomManager::Instance()->MoveRoom(&Get<Room>(viewPath)); }
  // An empty string stands for no current room.
  std::string CurrentView() {
    Room* room = RoomManager::Instance()->CurrentRoom();
    return room ? room->gameObject().Path() : "";
  }

  // The manager is looked up at each call and not kept, because Restart replaces the runtime and
  // its objects.
  DataManager& Data() { return *DataManager::Instance(); }
  ItemManager& Items() { return *ItemManager::Instance(); }
  void Give(ItemTypes item) { Items().AddItem(item); }
  // Selects a held item by tapping its slot.
  void Select(ItemTypes item) {
    // The item's index is also its slot number, and a negative index means it is not held. The
    // last check confirms that the tap really selected this item.
    const int slot = Items().getItemIndex(item);
    ASSERT_GE(slot, 0) << "not held";
    ASSERT_NE(Tap("/Game/Items/Slot" + std::to_string(slot)), "");
    ASSERT_EQ(Items().GetSelectedItem(), item);
  }
  // Takes a plain int so that a test can also store values other than Clear, such as 100.
  void SetFlag(LogicFlags flag, int value) { Data().SaveFlagStatus(flag, static_cast<LogicStatus>(value)); }
  int Flag(LogicFlags flag) { return static_cast<int>(Data().GetFlagStatus(flag)); }
  ItemStatus Status(ItemTypes item) { return Data().getItemStatus(item); }
  bool Locked() { return GameManager::Instance()->IsLocked(); }
  // Sounds started since the last call.
  std::vector<std::string> TakeSounds() {
    // The list is copied before it is cleared, so each sound is reported by one call only.
    auto played = sound.Played();
    sound.calls.clear();
    return played;
  }

  // Declared before the store, so the folder outlives it when members are destroyed in reverse
  // order.
  testing_support::TempDir saves;
  std::unique_ptr<engine::SaveStore> saveStore;
};

using Sounds = std::vector<std::string>;

}  // namespace view_testing
