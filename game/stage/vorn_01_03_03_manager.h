#pragma once
#include "game/rooms/base_room_manager.h"

// A chest with a top and a bottom puzzle drawer and, between them, a middle
// drawer whose keyhole zoom becomes the opened drawer once its key has been
// used, whichever view used it. The chest near the entrance and the fireplace
// room's chest differ only in that key.
class KeyDrawerChestManager : public BaseRoomManager {
 protected:
  explicit KeyDrawerChestManager(ItemTypes key) : key(key) {}
  template <typename M>
  static void RegisterChest(engine::TypeRegistry& registry, const char* name);
  void UpdateScreen() override;

  engine::Sprite defaultSprite;
  LogicFlags topLogic = LogicFlags::LogicFlag001;
  engine::Ref<engine::GameObject> zoomTopBeforeButton;
  engine::Ref<engine::GameObject> zoomTopAfterButton;
  engine::Ref<engine::GameObject> zoomKeyButton;
  engine::Ref<engine::GameObject> openButton;
  LogicFlags btmLogic = LogicFlags::LogicFlag001;
  engine::Ref<engine::GameObject> zoomBtmBeforeButton;
  engine::Ref<engine::GameObject> zoomBtmAfterButton;

 private:
  const ItemTypes key;
};

// The chest near the entrance; its middle drawer takes Item002.
class Vorn_01_03_03_Manager : public KeyDrawerChestManager {
 public:
  static constexpr ItemTypes kKey = ItemTypes::Item002;
  Vorn_01_03_03_Manager() : KeyDrawerChestManager(kKey) {}
  static void Register(engine::TypeRegistry& registry);
};

// The fireplace room's chest; its middle drawer takes Item022.
class Vorn_02_02_02_02_Manager : public KeyDrawerChestManager {
 public:
  static constexpr ItemTypes kKey = ItemTypes::Item022;
  Vorn_02_02_02_02_Manager() : KeyDrawerChestManager(kKey) {}
  static void Register(engine::TypeRegistry& registry);
};
