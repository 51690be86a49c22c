#pragma once
#include "game/puzzles/logic_check_base_button.h"
#include "game/rooms/base_room_manager.h"

// A code puzzle close-up: dials and an answer-check button lie on it. The
// check button decides and stores the answer; the view only hears about a
// right one (Correct). Its dials go back to their first values the first time
// the view is shown after the game screen is entered.
class LogicBaseRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  // Redraws, resets the dials, then listens to the check button.
  void OnEnable() override;
  virtual void Correct() = 0;

  engine::Ref<LogicCheckBaseButton> logicCheckButton;  // optional
};

// On a right answer: hides the dials, plays an animation and moves on. It
// reads no flag, so a solved puzzle can be entered and solved again.
class MoveAfterLogicRoomManager : public LogicBaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void UpdateScreen() override;
  void OnAnimeEnd() override;
  void Correct() override;

 private:
  engine::Sprite logicSprite;
  engine::Ref<engine::GameObject> inputUI;  // optional
  engine::Ref<Room> destinationRoom;
  AnimeParameterList animeParam;
};
