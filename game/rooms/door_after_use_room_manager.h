#pragma once
#include "game/rooms/use_room_manager.h"

// A door opened by using an item: the use, and later a tap on the open door,
// play the same animation and move through it. The view never shows or hides
// openButton; the scene decides when it can be tapped (inside afterInputUI,
// for example).
class DoorAfterUseRoomManager : public UseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnAnimeEnd() override;
  virtual void Open(EventButton& eventButton);

 private:
  engine::Ref<EventButton> openButton;
  engine::Ref<Room> destinationRoom;
};
