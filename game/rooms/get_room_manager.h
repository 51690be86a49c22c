#pragma once
#include "game/rooms/base_room_manager.h"

// A spot where an item is picked up. Taken means stored as anything but
// None, so an item used elsewhere since still counts as taken.
class GetRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // Redraws, then registers.
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void GetItem(EventButton& eventButton);

  GetParameter getParam;
  engine::Ref<engine::GameObject> beforeInputUI;  // optional
  engine::Ref<engine::GameObject> afterInputUI;   // optional
};

// A pick-up offered only once a puzzle flag is Clear; before that the view
// shows the flag's BeforeSprite and the way into the puzzle, even when the
// item is already held from elsewhere.
class GetAfterFlagRoomManager : public GetRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  FlagParameter flagParam;  // its AfterSprite is not shown
  engine::Ref<engine::GameObject> zoomLogicArea;  // optional
};
