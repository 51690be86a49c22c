#pragma once
#include "game/rooms/base_room_manager.h"

// The small room as a whole. It has no spots of its own: its picture follows
// two spots of its close-ups, the bag freed from under the statues
// (usePenchParam) and the lemon taken from the wooden box (getLemonParam),
// whose records name the same uses and items as those close-ups.
class Vorn_03_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  UseParameter usePenchParam;
  GetParameter getLemonParam;
};
