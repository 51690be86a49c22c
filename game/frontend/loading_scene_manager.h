#pragma once
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class TypeRegistry;
}

// The loading scene's controller: loads scene `sceneIndex` in the background,
// replacing the scenes loaded now. No progress, no minimum duration.
class LoadingSceneManager final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void Start() override;

  int sceneIndex = 1;

 private:
  engine::Routine LoadScene(int index);
};
