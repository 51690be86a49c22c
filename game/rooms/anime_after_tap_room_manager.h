#pragma once
#include "game/rooms/base_room_manager.h"

// A spot that replays an animation on every tap and changes no progress.
class AnimeAfterTapRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void TapAnime(EventButton& eventButton);

 private:
  engine::Sprite defaultSprite;
  engine::Ref<EventButton> animeButton;
  AnimeParameterList animeParam;
};
