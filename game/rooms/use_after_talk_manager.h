#pragma once
#include "game/rooms/use_room_manager.h"

// A character that must be talked to before the item can be given: talking
// stores talkFlag, shows the balloon and offers the use spot; the use hides
// the balloon for its animation.
class UseAfterTalkManager : public UseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeStart() override;
  virtual void Talk(EventButton& eventButton);

  engine::Ref<EventButton> talkButton;
  LogicFlags talkFlag = LogicFlags::LogicFlag001;
  engine::Ref<engine::GameObject> balloon;
};
