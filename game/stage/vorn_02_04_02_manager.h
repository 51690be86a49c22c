#pragma once
#include "game/rooms/base_room_manager.h"

// The character asleep at the desk. Tapping the sleeper replays its dream
// (the book cover of a puzzle) until the dart (Item009) has broken the
// balloon; then it waits for the lemon tea, then for the pencil, and after
// the pencil its drawing stays on offer. Every object and spot is optional.
// There is no third picture: no4Sprite follows no2Sprite.
//
// A dream watched to its end is stored (LogicFlag017), so that the hints
// know the player has seen the cover and go on to what to do with it.
class Vorn_02_04_02_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeStart() override;
  void OnAnimeEnd() override;
  virtual void Sleeping(EventButton& eventButton);
  virtual void UseTea(EventButton& eventButton);
  virtual void UsePen(EventButton& eventButton);

  engine::Sprite no1Sprite;
  engine::Sprite no2Sprite;
  engine::Sprite no4Sprite;
  engine::Sprite no5Sprite;
  engine::Ref<engine::GameObject> zoomBalloon;
  engine::Ref<EventButton> sleepAnimeButton;
  AnimeParameterList sleepAnimeParam;
  engine::Ref<engine::GameObject> balloon;
  UseParameter useTeaParam;
  engine::Ref<engine::GameObject> eraserZoomButton;
  UseParameter usePenParam;
  engine::Ref<engine::GameObject> balloonPen;
  engine::Ref<engine::GameObject> hintZoomButton;

 private:
  bool dreaming = false;
};
