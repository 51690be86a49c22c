#pragma once
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// The title screen's controller: opens and closes its reset and options
// dialogs. Every switch to the title returns it to plain, both closed.
class TitleManager final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void ShowDialog();
  void HideDialog();
  void ShowOptionDialog();
  void HideOptionDialog();

 protected:
  // A scene loaded behind an opaque fader shows its title from the first
  // frame, before Start runs: the fader catches taps from then on.
  void Awake() override;
  void OnEnable() override;
  // The fader, where one exists, uncovers the title once.
  void Start() override;

  engine::Ref<engine::GameObject> resetDialog;
  engine::Ref<engine::GameObject> optionDialog;
};
