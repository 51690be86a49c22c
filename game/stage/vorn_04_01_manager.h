#pragma once
#include <string>

#include "game/rooms/logic_room_manager.h"

// The ceiling fence, the stage's last puzzle. Its animation ends the stage:
// the cleared mark goes into the collection file, under the stage's title,
// before the clear dialog shows, every time the puzzle is solved. The view
// neither moves on nor redraws: the last frame stays under the dialog.
class Vorn_04_01_Manager : public MoveAfterLogicRoomManager {
 public:
  // The key of the mark: the title the stage-select screen shows.
  static inline const std::string STAGE_TITLE = "Moonbay";

  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnAnimeEnd() override;

  engine::Ref<engine::GameObject> clearDialog;
};
