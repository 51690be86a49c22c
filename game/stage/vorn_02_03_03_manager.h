#pragma once
#include "game/rooms/base_room_manager.h"

// The fireplace: the firewood goes in first, then the lit match, then the
// floor can be looked at. The match spot is hidden until the firewood is in,
// so the order cannot be broken. Every spot and object is optional.
class Vorn_02_03_03_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void useWoods(EventButton& eventButton);
  virtual void useMatch(EventButton& eventButton);

  UseParameter useWoodsParam;
  UseParameter useMatchParam;
  engine::Ref<engine::GameObject> zoomFloorButton;
};
