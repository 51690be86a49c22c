#pragma once
#include "game/rooms/base_room_manager.h"

// A spot that plays an animation, then moves to another view. The spot is
// hidden while the animation plays; the view is not redrawn at the end.
class MoveAfterAnimeRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // Registers first, then redraws.
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeStart() override;
  void OnAnimeEnd() override;
  virtual void Move(EventButton& eventButton);

  engine::Sprite defaultImage;
  engine::Ref<EventButton> moveButton;  // optional
  engine::Ref<Room> destinationRoom;
  AnimeParameterList animeParam;
};
