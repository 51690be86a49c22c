/*
 * Turns a tap into the button's sound and a Clicked event. The type sent along lets one handler
 * serve several buttons.
 */
#include "game/puzzles/order_logic_button.h"

#include "engine/data/type_registry.h"
#include "game/state/sounds.h"

void OrderLogicButton::Register(engine::TypeRegistry& registry) {
  registry.Add<OrderLogicButton>("OrderLogicButton")
      .Field("buttonType", &OrderLogicButton::buttonType)
      .Field("clickSound", &OrderLogicButton::clickSound)
      .Method("OnClicked", &OrderLogicButton::OnClicked);
}

void OrderLogicButton::OnClicked() {
  RestartSound(clickSound);
  Clicked.Invoke(buttonType);
}
