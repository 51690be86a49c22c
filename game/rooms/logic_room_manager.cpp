/*
 * Turns the check button's Corrected event into a change of room. While the view is enabled, that
 * event reaches the virtual Correct; MoveAfterLogicRoomManager answers it by hiding inputUI and
 * starting animeParam, and the end of that animation moves to destinationRoom. UpdateScreen shows
 * inputUI again on the next visit.
 */
#include "game/rooms/logic_room_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/room.h"

void LogicBaseRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<LogicBaseRoomManager>("LogicBaseRoomManager", "BaseRoomManager")
      .Field("logicCheckButton", &LogicBaseRoomManager::logicCheckButton);
}

void LogicBaseRoomManager::OnEnable() {
  BaseRoomManager::OnEnable();
  if (LogicCheckBaseButton* check = logicCheckButton.Get()) {
    check->ResetInput();
    // Held by WhileEnabled, so each visit has one connection and Correct does not run twice after
    // re-entry.
    WhileEnabled(
        check->Corrected.Connect(LogicCheckBaseButton::CorrectHandler::Bind(this, &LogicBaseRoomManager::Correct)));
  }
}

void MoveAfterLogicRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<MoveAfterLogicRoomManager>("MoveAfterLogicRoomManager", "LogicBaseRoomManager")
      .Field("logicSprite", &MoveAfterLogicRoomManager::logicSprite)
      .Field("inputUI", &MoveAfterLogicRoomManager::inputUI)
      .Field("destinationRoom", &MoveAfterLogicRoomManager::destinationRoom)
      .Field("animeParam", &MoveAfterLogicRoomManager::animeParam);
}

void MoveAfterLogicRoomManager::UpdateScreen() {
  SetViewSprite(logicSprite);
  SetShown(inputUI, true);
}

void MoveAfterLogicRoomManager::OnAnimeEnd() { MoveTo(destinationRoom); }

void MoveAfterLogicRoomManager::Correct() {
  SetShown(inputUI, false);
  StartAnimation(animeParam);
}
