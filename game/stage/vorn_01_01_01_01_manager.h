#pragma once
#include "game/rooms/base_room_manager.h"

// The switch on the model near the entrance. With both gears set it plays
// the success animation (the chick raising its flags, a clue of the first
// room), otherwise the failure one; nothing is stored either way.
class Vorn_01_01_01_01_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void pushSwitch(EventButton& eventButton);

  engine::Sprite defaultSprite;
  engine::Ref<EventButton> switchButton;
  AnimeParameterList okAnimeList;
  AnimeParameterList ngAnimeList;
};
