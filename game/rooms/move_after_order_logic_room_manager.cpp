/*
 * Collects taps on the order buttons into inputs and compares them with answers when the answer
 * spot is tapped. An order tap writes at index, advances it and redraws, which turns the circles
 * below index green. A wrong answer empties the attempt. A right one stores logicFlag as Clear and
 * starts the animation, whose start hides inputUI and whose end moves to destinationRoom.
 */
#include "game/rooms/move_after_order_logic_room_manager.h"

#include <algorithm>

#include "engine/data/type_registry.h"
#include "engine/tween/tap_effects.h"
#include "game/navigation/room.h"
#include "game/state/data_manager.h"
#include "game/state/sounds.h"

void MoveAfterOrderLogicRoomManager::Register(engine::TypeRegistry& registry) {
  using M = MoveAfterOrderLogicRoomManager;
  registry.Add<M>("MoveAfterOrderLogicRoomManager", "BaseRoomManager")
      .Field("logicFlag", &M::logicFlag)
      .Field("defaultImage", &M::defaultImage)
      .Field("circleImages", &M::circleImages)
      .Field("redCircleColor", &M::redCircleColor)
      .Field("greenCircleColor", &M::greenCircleColor)
      .Field("orderButtons", &M::orderButtons)
      .Field("orderAnswerButton", &M::orderAnswerButton)
      .Field("answers", &M::answers)
      .Field("inputs", &M::inputs)
      .Field("correctAnimeParam", &M::correctAnimeParam)
      .Field("inputUI", &M::inputUI)
      .Field("destinationRoom", &M::destinationRoom)
      .Field("correctSound", &M::correctSound)
      .Field("incorrectSound", &M::incorrectSound)
      .Field("needUsedItems", &M::needUsedItems)
      .Field("needClearLogics", &M::needClearLogics);
}

void MoveAfterOrderLogicRoomManager::OnEnable() {
  using M = MoveAfterOrderLogicRoomManager;
  BaseRoomManager::OnEnable();
  for (const auto& button : orderButtons)
    if (OrderLogicButton* b = button.Get())
      WhileEnabled(b->Clicked.Connect(OrderLogicButton::ClickHandler::Bind(this, &M::TapOrderButton)));
  AddClickHandler(orderAnswerButton, EventButton::ClickHandler::Bind(this, &M::TapOrderAnswerButton));
}

// A solved puzzle keeps its circles as they were last drawn.
void MoveAfterOrderLogicRoomManager::UpdateScreen() {
  SetViewSprite(defaultImage);
  if (!FlagSet(logicFlag)) {
    for (std::size_t i = 0; i < circleImages.size(); ++i)
      if (engine::Image* circle = circleImages[i].Get())
        circle->color = static_cast<int>(i) < index ? greenCircleColor : redCircleColor;
  }
  SetShown(inputUI, true);
}

void MoveAfterOrderLogicRoomManager::OnAnimeStart() { SetShown(inputUI, false); }

void MoveAfterOrderLogicRoomManager::OnAnimeEnd() { MoveTo(destinationRoom); }

// Clicked hands over a type and not a button, so the tapped button is looked up by its type;
// buttons that share a type all show the press.
void MoveAfterOrderLogicRoomManager::TapOrderButton(OrderButtonTypes type) {
  // The lever or plate tapped gives way under the finger; the circles alone
  // are too small a sign.
  for (const auto& button : orderButtons)
    if (OrderLogicButton* b = button.Get(); b && b->ButtonType() == type) ShowPress(b->gameObject());
  // Must come before the write. With three answers, the fourth tap finds index at 3, resets it to
  // 0, is stored in inputs[0] and leaves index at 1.
  if (index >= static_cast<int>(answers.size())) ClearAttempt();
  if (index < static_cast<int>(inputs.size())) inputs[static_cast<std::size_t>(index)] = type;
  ++index;
  UpdateScreen();
}

void MoveAfterOrderLogicRoomManager::TapOrderAnswerButton(EventButton& answerButton) {
  engine::TapEffects& answer = engine::TapEffects::Of(answerButton.gameObject());
  // The right order entered before the needed items and flags are in place gets the same response
  // as a wrong order, and the attempt is emptied too.
  if (!MayBeSolved() || !InputsMatch()) {
    RestartSound(incorrectSound);
    if (engine::GameObject* input = inputUI.Get()) engine::TapEffects::Of(*input).Shake();
    answer.Flash(engine::TapEffects::kWrong);
    ClearAttempt();
    UpdateScreen();
    return;
  }
  RestartSound(correctSound);
  answer.Right();
  // Stored before the animation starts, because leaving the view ends the animation without
  // OnAnimeEnd; the puzzle stays solved even then.
  DataManager::Instance()->SaveFlagStatus(logicFlag, LogicStatus::Clear);
  StartAnimation(correctAnimeParam);
}

void MoveAfterOrderLogicRoomManager::ClearAttempt() {
  index = 0;
  // The smaller size keeps the loop inside inputs when there are more circles than inputs.
  const std::size_t positions = std::min(circleImages.size(), inputs.size());
  for (std::size_t i = 0; i < positions; ++i) inputs[i] = OrderButtonTypes::None;
}

bool MoveAfterOrderLogicRoomManager::MayBeSolved() const {
  const DataManager* data = DataManager::Instance();
  for (ItemTypes item : needUsedItems)
    if (!data->UsedItem(item)) return false;
  for (LogicFlags flag : needClearLogics)
    if (!data->IsClearFlag(flag)) return false;
  return true;
}

// Ignores index and relies on ClearAttempt having written None. With answers A, B, C and a single
// tap on A, inputs holds A, None, None and the comparison fails at k = 1. Inputs beyond the last
// answer are not compared, and the size test keeps inputs[k] in range.
bool MoveAfterOrderLogicRoomManager::InputsMatch() const {
  if (inputs.size() < answers.size()) return false;
  for (std::size_t k = 0; k < answers.size(); ++k)
    if (answers[k] != inputs[k]) return false;
  return true;
}
