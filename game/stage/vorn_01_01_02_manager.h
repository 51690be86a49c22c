#pragma once
#include "game/rooms/base_room_manager.h"

// The first room's chest: each of its two puzzle drawers leads to its puzzle
// until the puzzle's flag is Clear, then to the opened drawer. The picture is
// the scene's. topLogic is the sugar-order puzzle (LogicFlag003), which the
// character at the table also reads.
class Vorn_01_01_02_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  LogicFlags topLogic = LogicFlags::LogicFlag001;
  engine::Ref<engine::GameObject> zoomTopBeforeButton;
  engine::Ref<engine::GameObject> zoomTopAfterButton;
  LogicFlags btmLogic = LogicFlags::LogicFlag001;
  engine::Ref<engine::GameObject> zoomBtmBeforeButton;
  engine::Ref<engine::GameObject> zoomBtmAfterButton;
};
