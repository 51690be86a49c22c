#pragma once
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// The stage-select scene's controller: uncovers the scene through the fader
// when one exists.
class StageSelectManager final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void Start() override;
};
