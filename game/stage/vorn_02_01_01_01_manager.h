#pragma once
#include "game/rooms/get_room_manager.h"

// The top of the green chest: a lidded tray holding an item. The lid is shut
// on every visit, also after the item was taken, and one tap opens it; only
// then does the view behave as a pick-up. isOpen is never stored.
class Vorn_02_01_01_01_Manager : public GetRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // Shuts the lid, then the pick-up's activation, then listens to the lid.
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void Open(EventButton& eventButton);

  engine::Sprite closeSprite;
  engine::Ref<EventButton> openButton;
  bool isOpen = false;
};
