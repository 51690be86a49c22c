#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/error_or.h"
#include "engine/data/type_registry.h"

namespace app {

// One text the game can show, in one language, with the label it is drawn in.
// Sizes are in canvas units: the label's own times its object's scale on the
// canvas, so that a window's pixels per canvas unit gives what is rendered.
struct ShownText {
  std::string where;  // the label's object path, with the language or the hint row
  std::string text;
  std::string font;      // the font asset
  float fontSize = 0;
  bool wrap = true;      // false: the label breaks only at line breaks
  float width = 0;
};

// Every text of the content in each of its languages: the scenes' labels (each
// entry of a localized label, else the label's own text), the stage's hints
// and answers in the hint dialog's labels, the hint dialog's error and the
// save notice. In scene order, then the hint rows. Empty texts are left out.
// Fails when a scene cannot be built.
engine::ErrorOr<std::vector<ShownText>> ShownTexts(const engine::TypeRegistry& types,
                                                   const std::filesystem::path& contentDir);

}  // namespace app
