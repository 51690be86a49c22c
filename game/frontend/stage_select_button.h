#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace engine {
class TypeRegistry;
}

// One stage of the stage-select scene. When it starts it hides its own object
// (a visible control elsewhere calls OnClicked) and shows whether the stage
// is cleared: the mark is the bool saved in the collection file under the
// title label's exact text. Pressing it opens the stage's scene, behind the
// fader's fade-out when a fader exists.
class StageSelectButton final : public engine::Component {
 public:
  static inline const std::string COLLECTION_FILE = "Collection";

  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  void OnEndCallback();

 protected:
  void Start() override;

  int sceneIndex = 0;
  engine::Ref<engine::Text> titleText;
  engine::Sprite checkOnSprite;
  engine::Sprite checkOffSprite;
  engine::Ref<engine::Image> clearImage;
};
