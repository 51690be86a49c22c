#pragma once
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// The game screen's home button: leaves for the title through an
// interstitial advertisement. The title shows when the ad service reports
// back: at once when no advertisement is ready, otherwise when it opens.
class HomeButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  void onComplete();
};
