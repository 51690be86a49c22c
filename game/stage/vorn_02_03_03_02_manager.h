#pragma once
#include "game/rooms/get_after_use_room_manager.h"

// A close-up under the fireplace: once its item is used (the fence opened
// with the screwdriver) the pick-up behind it is offered and the way out,
// outButton (up towards the ceiling), is shown for good.
class Vorn_02_03_03_02_Manager : public GetAfterUseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  engine::Ref<engine::GameObject> outButton;
};
