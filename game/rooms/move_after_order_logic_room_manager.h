#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/puzzles/order_button_types.h"
#include "game/puzzles/order_logic_button.h"
#include "game/rooms/base_room_manager.h"

// An order puzzle: order buttons, a row of circles that count the taps of the
// current attempt, and an answer spot. The attempt (index, inputs) lives only
// in this object: it survives leaving the view, the title screen and a reset
// of the progress, and is lost only when the scene is loaded again. The tap
// after the n-th starts a new attempt with itself as the first input.
class MoveAfterOrderLogicRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

  // Not overridable: they are the puzzle's rules.
  void TapOrderButton(OrderButtonTypes type);
  void TapOrderAnswerButton(EventButton& eventButton);

  int Index() const { return index; }
  const std::vector<OrderButtonTypes>& Inputs() const { return inputs; }

 protected:
  // Redraws, then listens to every order button and, directly, to the answer spot.
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeStart() override;
  void OnAnimeEnd() override;

  LogicFlags logicFlag = LogicFlags::LogicFlag001;
  engine::Sprite defaultImage;
  std::vector<engine::Ref<engine::Image>> circleImages;
  engine::Color redCircleColor;
  engine::Color greenCircleColor;
  std::vector<engine::Ref<OrderLogicButton>> orderButtons;
  engine::Ref<EventButton> orderAnswerButton;
  std::vector<OrderButtonTypes> answers;
  std::vector<OrderButtonTypes> inputs;
  AnimeParameterList correctAnimeParam;
  engine::Ref<engine::GameObject> inputUI;
  engine::Ref<Room> destinationRoom;
  std::string correctSound = "correct";
  std::string incorrectSound = "incorrect";
  int index = 0;  // positions entered in the current attempt

 private:
  void ClearAttempt();
  bool MayBeSolved() const;
  bool InputsMatch() const;

  std::vector<ItemTypes> needUsedItems;
  std::vector<LogicFlags> needClearLogics;
};
