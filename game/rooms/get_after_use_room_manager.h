#pragma once
#include "game/rooms/base_room_manager.h"

// An item that becomes available once another one has been used on the view.
class GetAfterUseRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // Redraws, then registers the pick-up and the use, in this order.
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void GetItem(EventButton& eventButton);
  virtual void UseItem(EventButton& eventButton);

  GetParameter getParam;
  UseParameter useParam;
};
