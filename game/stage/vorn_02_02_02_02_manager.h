#pragma once
#include "game/rooms/base_room_manager.h"

// The fireplace room's chest, laid out as the chest near the entrance: a top
// and a bottom puzzle drawer, and a middle drawer opened by its key (Item022).
class Vorn_02_02_02_02_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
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
};
