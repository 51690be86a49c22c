#pragma once
#include "engine/core/game_object.h"
#include "engine/text_fx/text_effect.h"

namespace engine {
class TypeRegistry;
}

// The stage-clear dialog: each time it shows, its title text plays its
// animation again from the first action.
class ClearDialog final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;

  engine::Ref<engine::TextEffect> clearText;
};
