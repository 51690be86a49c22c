#pragma once
#include <string>

#include "game/navigation/arrow_button.h"
#include "game/navigation/hint_button.h"
#include "game/navigation/room.h"
#include "game/state/scene_singleton.h"

namespace engine {
class TypeRegistry;
}

// Keeps the current view and shows exactly its object among the views it
// activated; shows each arrow exactly when the current view links that way,
// and switches the arrows and the hint button between usable and unusable
// while a dialog is open.
class RoomManager final : public SceneSingleton<RoomManager> {
 public:
  static void Register(engine::TypeRegistry& registry);

  // Hides the current view (its name becomes the previous view), shows
  // `directionRoom`, then the arrows by its links. Moving to the current view
  // hides and shows it again.
  void MoveRoom(Room* directionRoom);
  // Follows the current view's link that way; nothing without a link.
  void ChangeDirection(ArrowButton::Directions direction);
  void InitRoom();
  void EnableUIButton();
  void DisableUIButton();
  std::string GetPreviousRoom() const { return previousRoom; }
  // Hides the current view and forgets it; the previous view and the arrows
  // stay as they are.
  void MoveTitle();

  Room* CurrentRoom() const { return currentRoom.Get(); }
  Room* InitialRoom() const { return initRoom.Get(); }

 protected:
  void Awake() override;

  engine::Ref<ArrowButton> leftArrowButton;
  engine::Ref<ArrowButton> downArrowButton;
  engine::Ref<ArrowButton> rightArrowButton;
  engine::Ref<HintButton> hintButton;
  engine::Ref<Room> initRoom;

 private:
  void SetUIButtonsEnabled(bool enabled);

  engine::Ref<Room> currentRoom;
  std::string previousRoom;
};
