#pragma once
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// A button that takes the selected item and marks a flag, without any view
// logic. With another item selected, or none, a tap does nothing and raises
// nothing.
class ItemUsedButton : public engine::Component {
 public:
  using ClickHandler = engine::Event<>::Handler;

  static void Register(engine::TypeRegistry& registry);
  void OnClicked();

  engine::Event<> Clicked;

 protected:
  ItemTypes item = ItemTypes::None;
  bool removeItem = true;
  LogicFlags usedFlag = LogicFlags::None;
};
