#pragma once
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// Closes the item dialog: every slot back to normal, arrows and hint usable.
class ItemDialogCloseButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();
};
