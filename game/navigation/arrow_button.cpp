#include "game/navigation/arrow_button.h"

#include "engine/data/type_registry.h"
#include "engine/ui/ui.h"
#include "game/navigation/room_manager.h"

void ArrowButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ArrowButton>("ArrowButton")
      .Field("arrowDirection", &ArrowButton::arrowDirection)
      .Method("OnClicked", &ArrowButton::OnClicked);
}

void ArrowButton::OnClicked() { RoomManager::Instance()->ChangeDirection(arrowDirection); }

// Looked up on every call: an arrow hidden since the scene loaded has not
// woken yet, and its usability is still set.
void ArrowButton::SetEnabled(bool enabled) {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = enabled;
}
