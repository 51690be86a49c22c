#pragma once
#include <string>

#include "game/state/scene_singleton.h"

namespace engine {
class TypeRegistry;
}

// Opens the game's page in the platform's store so the player can rate it.
// Lives and dies with its scene. Nothing is remembered: the game never asks
// by itself and does not learn whether the player rated it.
class ReviewManager final : public SceneSingleton<ReviewManager> {
 public:
  static inline const std::string ANDROID_STORE_PREFIX = "market://details?id=";

  static void Register(engine::TypeRegistry& registry);

  // Android (and the desktop development environment): the store link made of
  // the prefix followed directly by the application identifier. iOS: the
  // App Store's review page of `appleId`, or the native request when no id is
  // set.
  void Request();

  // The game's store id on iOS; the Android build does not read it.
  std::string appleId;

 protected:
  void Awake() override;
};
