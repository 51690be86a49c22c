/*
 * Moves between views by switching their scene objects on and off. Arrow taps through
 * ChangeDirection, InitRoom and calls from other classes all end in MoveRoom, which alone sets a
 * new current view and refreshes the arrows. After MoveTitle there is no current view, and
 * ChangeDirection does nothing until MoveRoom sets one.
 */
#include "game/navigation/room_manager.h"

#include "engine/core/log.h"
#include "engine/data/type_registry.h"

void RoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<RoomManager>("RoomManager")
      .Field("leftArrowButton", &RoomManager::leftArrowButton)
      .Field("downArrowButton", &RoomManager::downArrowButton)
      .Field("rightArrowButton", &RoomManager::rightArrowButton)
      .Field("hintButton", &RoomManager::hintButton)
      .Field("initRoom", &RoomManager::initRoom)
      .Method("ChangeDirection", &RoomManager::ChangeDirection)
      .Method("InitRoom", &RoomManager::InitRoom)
      .Method("EnableUIButton", &RoomManager::EnableUIButton)
      .Method("DisableUIButton", &RoomManager::DisableUIButton)
      .Method("MoveTitle", &RoomManager::MoveTitle);
}

void RoomManager::Awake() {
  dontDestroyObject = false;
  SceneSingleton::Awake();
}

namespace {
void ShowArrow(ArrowButton* arrow, const Room* link) {
  if (arrow) arrow->gameObject().SetActive(link != nullptr);
}
}  // namespace

void RoomManager::MoveRoom(Room* directionRoom) {
  if (!directionRoom) {
    engine::LogError("MoveRoom without a view: the scene's link or initial view is missing");
    return;
  }
  // On a first move, or after MoveTitle, there is no current view and previousRoom keeps its old
  // name. A move onto the current view records that view's own name.
  if (Room* current = currentRoom.Get()) {
    current->gameObject().SetActive(false);
    previousRoom = current->gameObject().Name();
  }
  // Assigned before the activation: if showing A at once calls MoveRoom(B), the inner call must
  // find A as current to hide it, and its choice of B must not be overwritten on return.
  currentRoom = directionRoom;
  directionRoom->gameObject().SetActive(true);
  // The view's activation may itself have moved on (a view that forwards at
  // once); the arrows follow the view that is current now.
  Room* shown = currentRoom.Get();
  // Empty when the activation ended in MoveTitle; the arrows are then left alone.
  if (!shown) return;
  ShowArrow(leftArrowButton.Get(), shown->LeftRoom());
  ShowArrow(downArrowButton.Get(), shown->DownRoom());
  ShowArrow(rightArrowButton.Get(), shown->RightRoom());
}

void RoomManager::ChangeDirection(ArrowButton::Directions direction) {
  Room* current = currentRoom.Get();
  if (!current) return;
  Room* next = nullptr;
  switch (direction) {
    case ArrowButton::Directions::Down: next = current->DownRoom(); break;
    case ArrowButton::Directions::Right: next = current->RightRoom(); break;
    case ArrowButton::Directions::Left: next = current->LeftRoom(); break;
  }
  // A missing link is an ordinary dead end here, so it is filtered out before MoveRoom, which
  // would log it as an error.
  if (next) MoveRoom(next);
}

void RoomManager::InitRoom() {
  MoveRoom(initRoom.Get());
  EnableUIButton();
}

void RoomManager::EnableUIButton() { SetUIButtonsEnabled(true); }

void RoomManager::DisableUIButton() { SetUIButtonsEnabled(false); }

void RoomManager::SetUIButtonsEnabled(bool enabled) {
  if (ArrowButton* arrow = leftArrowButton.Get()) arrow->SetEnabled(enabled);
  if (ArrowButton* arrow = downArrowButton.Get()) arrow->SetEnabled(enabled);
  if (ArrowButton* arrow = rightArrowButton.Get()) arrow->SetEnabled(enabled);
  if (HintButton* hint = hintButton.Get()) hint->SetEnabled(enabled);
}

void RoomManager::MoveTitle() {
  if (Room* current = currentRoom.Get()) current->gameObject().SetActive(false);
  // Forgetting the view keeps the next MoveRoom from recording it as the previous one.
  currentRoom.Reset();
}
