/*
 * Picks a store link by platform kind and has the platform open it.
 */
#include "game/services/review_manager.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/platform/platform.h"
#include "game/services/ios_review_request.h"

void ReviewManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ReviewManager>("ReviewManager").Field("appleId", &ReviewManager::appleId);
}

void ReviewManager::Awake() {
  // Must come before the base call, or SceneSingleton::Awake would run with the flag still at its
  // earlier value.
  dontDestroyObject = false;
  SceneSingleton::Awake();
}

void ReviewManager::Request() {
  engine::Platform& platform = engine::Runtime::Current().GetPlatform();
  if (platform.Kind() == engine::PlatformKind::IPhone) {
    if (appleId.empty()) {
      iOSReviewRequest::Request();
      return;
    }
    // An appleId of "123" gives a path ending in id123, so the field holds the bare number without
    // "id".
    platform.OpenUrl("itms-apps://itunes.apple.com/app/id" + appleId + "?action=write-review");
    return;
  }
  platform.OpenUrl(ANDROID_STORE_PREFIX + platform.ApplicationIdentifier());
}
