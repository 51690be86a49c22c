#pragma once
#include "game/rooms/base_room_manager.h"

// The wooden box of the small room: the lemon lies on it; once the lemon is
// taken its lock (LogicFlag012) can be reached, and the solved lock offers
// the teacup inside. While the lemon lies there, a tap on the lock
// (`blockedLockButton`, optional) shows that it cannot turn yet.
class Vorn_03_01_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void GetLemon(EventButton& eventButton);
  virtual void GetTeaCup(EventButton& eventButton);
  virtual void TryBlockedLock(EventButton& eventButton);

  GetParameter getLemonParam;
  engine::Ref<engine::GameObject> logicButton;
  GetParameter getTeaCupParam;
  engine::Ref<EventButton> blockedLockButton;
};
