#pragma once
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/puzzles/order_button_types.h"

namespace engine {
class TypeRegistry;
}

// One button of an order puzzle. It only reports which button was tapped;
// the order puzzle view judges the sequence.
class OrderLogicButton : public engine::Component {
 public:
  using ClickHandler = engine::Event<OrderButtonTypes>::Handler;

  static void Register(engine::TypeRegistry& registry);

  // Restarts the click sound, then raises Clicked with buttonType.
  void OnClicked();
  OrderButtonTypes ButtonType() const { return buttonType; }

  engine::Event<OrderButtonTypes> Clicked;

 protected:
  OrderButtonTypes buttonType = OrderButtonTypes::None;
  std::string clickSound = "input";
};
