#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/system_language.h"

namespace engine {
class TypeRegistry;
}

// One language's look of a label: its font asset and its text.
struct TextData {
  engine::SystemLanguage Language = engine::SystemLanguage::English;
  std::string font;
  std::string message;
};

// Shows a label of its own object in the device language, once, when it
// starts. With no entry for the language and no valid `defaultIndex`, the
// label keeps the font and text the scene gave it.
class LocalizeText final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  const std::vector<TextData>& Entries() const { return textDataList; }

 protected:
  void Start() override;

  int defaultIndex = 0;
  std::vector<TextData> textDataList;
};
