#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/system_language.h"

namespace engine {
class TypeRegistry;
}

// One language's pair of store links.
struct URLData {
  engine::SystemLanguage Language = engine::SystemLanguage::English;
  std::string AndroidURL;
  std::string IosURL;
};

// Opens the store link of the device language for the running platform,
// chosen on every press. With no entry chosen it hands the platform the
// empty text.
class OpenURLButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  std::string getURL(const URLData& data) const;

 protected:
  int defaultIndex = 0;
  std::vector<URLData> urlList;
};
