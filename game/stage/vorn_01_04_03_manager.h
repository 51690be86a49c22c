#pragma once
#include "game/rooms/base_room_manager.h"

// The character on the sofa: talked to once, then given the scissors, the
// cloak, the magnifying glass and the candy in turn. Each gift opens a zoom
// to the next clue (the box, the hat, the cloak's buttons, the paper); the
// cloak waits for the door's puzzle (LogicFlag011), the glass for the lit
// match (Item018), and the glass's picture changes again once the nippers
// (Item020) are found. Every object and spot is optional.
//
// What it wants next is always drawn: the scissors in `balloon`, then the
// cloak, the glass and the candy each in a balloon of its own, from the gift
// before until it is given, also while its spot still waits for the step
// that offers it.
class Vorn_01_04_03_Manager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeStart() override;
  virtual void Talk(EventButton& eventButton);
  virtual void UseScissors(EventButton& eventButton);
  virtual void UseCloak(EventButton& eventButton);
  virtual void UseGlass(EventButton& eventButton);
  virtual void UseCandy(EventButton& eventButton);

  engine::Sprite no1Sprite;
  engine::Sprite no2Sprite;
  engine::Sprite no3Sprite;
  engine::Sprite no4Sprite;
  engine::Sprite no5Sprite;
  LogicFlags talkFlag = LogicFlags::LogicFlag001;
  engine::Ref<EventButton> talkButton;
  engine::Ref<engine::GameObject> balloon;
  UseParameter useScissors;
  engine::Ref<engine::GameObject> boxZoomButton;
  engine::Ref<engine::GameObject> capZoomButton;
  UseParameter useCloak;
  engine::Ref<engine::GameObject> buttonZoomButton;
  UseParameter useGlass;
  engine::Ref<engine::GameObject> buttonPaperButton;
  UseParameter useCandy;
  engine::Ref<engine::GameObject> cloakBalloon;
  engine::Ref<engine::GameObject> glassBalloon;
  engine::Ref<engine::GameObject> candyBalloon;
};
