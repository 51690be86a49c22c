#pragma once
#include "game/rooms/base_room_manager.h"

// A spot where the selected item is used; "used" as WasItemUsed tells it.
class UseRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // The base activation (redraw), then registers.
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void UseItem(EventButton& eventButton);

  UseParameter useParam;
  engine::Ref<engine::GameObject> afterInputUI;  // optional
};

// A use spot whose picture changes again with a flag. It reads the item's raw
// Used status, not WasItemUsed, so useParam.UsedFlag plays no part in the
// picture; the use spot is offered while the picture is the BeforeSprite.
class FlagAfterUseRoomManager : public UseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;

  FlagParameter flagParam;  // its BeforeSprite is not shown
};

// A use spot whose animation, whatever it is, ends with a move; the view is
// not redrawn.
class MoveAfterUseRoomManager : public UseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnAnimeEnd() override;

  engine::Ref<Room> destinationRoom;
};
