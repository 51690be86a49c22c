#pragma once
#include "game/rooms/base_room_manager.h"

// The two gear slots under the model; the picture shows which gears are set.
// The switch above tests the slots' items (Item003, Item004).
class Vorn_01_01_01_02_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void useGear1(EventButton& eventButton);
  virtual void useGear2(EventButton& eventButton);

  engine::Sprite offImage;
  engine::Sprite g1Image;
  engine::Sprite g2Image;
  engine::Sprite onImage;
  UseParameter useGear1Param;
  UseParameter useGear2Param;
};
