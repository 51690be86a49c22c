#pragma once
#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace engine {
class TypeRegistry;
}

// The sound switch. The saved setting takes effect only where a sound button
// starts or is pressed: it then shows its picture and mutes or unmutes every
// sound. Its object must carry the Image it draws on.
class SoundButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  void changeSoundSettings(bool isSoundOff);

 protected:
  void Awake() override;
  void Start() override;

  engine::Sprite enableSprite;
  engine::Sprite disableSprite;
  engine::Ref<engine::Image> buttonImage;
};
