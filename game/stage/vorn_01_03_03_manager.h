#pragma once
#include "game/rooms/base_room_manager.h"

// The chest near the entrance: a top and a bottom puzzle drawer as in the
// first room's chest, and between them a middle drawer whose keyhole zoom
// becomes the opened drawer once its key (Item002) has been used, whichever
// view used it.
class Vorn_01_03_03_Manager : public BaseRoomManager {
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
