#pragma once
#include "game/rooms/base_room_manager.h"

class Room;

// The door of the fireplace room. Until its puzzle (LogicFlag011) is solved
// the view leads into the puzzle; then every tap on the door plays the
// opening and, at its end, moves on to destRoom without redrawing.
class Vorn_02_02_01_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeEnd() override;
  virtual void openDoor(EventButton& eventButton);

  engine::Sprite defaultSprite;
  engine::Ref<EventButton> openButton;
  engine::Ref<engine::GameObject> logicButton;
  AnimeParameterList openAnimeList;
  engine::Ref<Room> destRoom;
};
