#pragma once
#include "game/rooms/base_room_manager.h"

// The view the game starts on. It plays the stage's opening on every visit
// until the opening has once run to its end (LogicFlag018), so a game stopped
// during the opening plays it again.
class Vorn_01_01_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // In place of the base activation: the opening's end redraws.
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeEnd() override;

  engine::Sprite defaultSprite;
  AnimeParameterList animeOpeningParam;
};
