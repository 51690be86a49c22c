#pragma once
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// A button that gives the player an item, without any view logic. Clicked is
// raised after every tap, also when the item was already held.
class ItemGotButton : public engine::Component {
 public:
  using ClickHandler = engine::Event<>::Handler;

  static void Register(engine::TypeRegistry& registry);
  void OnClicked();

  engine::Event<> Clicked;

 protected:
  ItemTypes item = ItemTypes::None;
};
