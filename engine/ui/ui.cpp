#include "engine/ui/ui.h"

namespace engine {

void Button::Click() {
  // Copy: a bound call may load a scene or rebuild this very button's list.
  const auto calls = onClick;
  Ref<Button> self(this);
  for (const auto& call : calls)
    if (Component* target = call.target.Get()) call.invoke(*target);
  if (Button* alive = self.Get()) alive->clicked.Invoke();
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->Parent())
    for (const auto& c : o->Components())
      if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && !group->interactable) return false;
  return true;
}

}  // namespace engine
