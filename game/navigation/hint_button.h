#pragma once
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace engine {
class TypeRegistry;
}

// The game screen's hint button. Its picture is drawn only while the device
// has a network connection (a hint needs a video advertisement); it follows
// the connection every frame.
class HintButton final : public engine::Component {
 public:
  HintButton() { WantUpdate(); }
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  void SetEnabled(bool enabled);
  void setDisplay();

 protected:
  void Start() override;
  void Update() override;

  engine::Ref<engine::Image> hintImage;
};
