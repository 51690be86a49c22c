#pragma once
#include <string>

#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// Opens the maker's page of other games in the running platform's store;
// with an empty link for the platform it does nothing.
class OtherAppButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();

 protected:
  std::string androidURL = "market://search?q=pub:Moonbay";
  std::string iosURL = "itms-apps://itunes.apple.com/search?term=Moonbay";
};
