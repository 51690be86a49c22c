/*
 * Registers the puzzle components with the type registry in a single call. Nothing is discovered
 * automatically: a new component needs its own Register and a line in this list.
 */
#include "game/puzzles/puzzles_types.h"

#include "engine/data/type_registry.h"
#include "game/puzzles/logic_base_button.h"
#include "game/puzzles/logic_check_base_button.h"
#include "game/puzzles/order_logic_button.h"

void RegisterPuzzleTypes(engine::TypeRegistry& registry) {
  LogicBaseButton::Register(registry);
  ColorLogicButton::Register(registry);
  ImageLogicButton::Register(registry);
  LetterLogicButton::Register(registry);
  MoveLogicButton::Register(registry);
  RoundLogicButton::Register(registry);
  ScaleLogicButton::Register(registry);
  LogicCheckBaseButton::Register(registry);
  OrderLogicButton::Register(registry);
}
