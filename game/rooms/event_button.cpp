/*
 * Forwards a tap to Clicked, passing the button itself so that a handler can read its sound.
 */
#include "game/rooms/event_button.h"

#include "engine/data/type_registry.h"

void EventButton::Register(engine::TypeRegistry& registry) {
  registry.Add<EventButton>("EventButton")
      .Field("clickSound", &EventButton::clickSound)
      .Method("OnClicked", &EventButton::OnClicked);
}

void EventButton::OnClicked() { Clicked.Invoke(*this); }
