/*
 * Registers the puzzle components, giving each kind of dial the type name and the two field names
 * that scene data uses for it.
 */
#include "game/puzzles/puzzles_types.h"

#include "engine/data/type_registry.h"
#include "game/puzzles/dial_shown.h"
#include "game/puzzles/logic_base_button.h"
#include "game/puzzles/logic_check_base_button.h"
#include "game/puzzles/order_logic_button.h"

void RegisterPuzzleTypes(engine::TypeRegistry& registry) {
  // Registered ahead of the dial kinds, whose own registration refers to this type by name.
  LogicBaseButton::Register(registry);
  ColorLogicButton::Register(registry, "ColorLogicButton", "colorImage", "colors");
  ImageLogicButton::Register(registry, "ImageLogicButton", "buttonImage", "sprites");
  LetterLogicButton::Register(registry, "LetterLogicButton", "letterText", "letters");
  // This kind and the next two share a target field name; the type name and the list's name tell
  // them apart.
  MoveLogicButton::Register(registry, "MoveLogicButton", "targetTransform", "movePositions");
  RoundLogicButton::Register(registry, "RoundLogicButton", "targetTransform", "degrees");
  ScaleLogicButton::Register(registry, "ScaleLogicButton", "targetTransform", "scales");
  LogicCheckBaseButton::Register(registry);
  OrderLogicButton::Register(registry);
  DialShown::Register(registry);
}
