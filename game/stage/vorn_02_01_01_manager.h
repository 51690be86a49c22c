#pragma once
#include "game/rooms/get_room_manager.h"

// The green chest: its item lies behind a length lock (LogicFlag008). Until
// the lock is solved the view shows closeSprite and the way into the lock,
// never the pick-up, even when the item is held from elsewhere.
// beforeInputUI and afterInputUI of the base are not used here.
class Vorn_02_01_01_Manager : public GetRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  engine::Sprite closeSprite;
  engine::Ref<engine::GameObject> zoomLogicButton;
};
