#pragma once
#include "game/rooms/base_room_manager.h"

// A picture that follows a flag; "set" means exactly Clear, so any other
// stored value shows the before state. Registers nothing.
class FlagRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  FlagParameter flagParam;
  engine::Ref<engine::GameObject> beforeInputUI;  // optional
  engine::Ref<engine::GameObject> afterInputUI;   // optional
};
