#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/system_language.h"
#include "engine/save/save_store.h"

namespace engine {
class Runtime;
class Text;
class Image;
class TypeRegistry;
}  // namespace engine

// A small line at the top of the screen, in the device language, while the
// player's progress is not being kept: the save cannot be opened (or is held
// by a second game), can only be read, or saving is failing. It goes away
// once saving works again. It lies above every scene and takes no taps.
class SaveNotice final : public engine::Component {
 public:
  SaveNotice() { WantUpdate(); }
  static void Register(engine::TypeRegistry& registry);
  // Adds the notice to a running game, kept across scene loads.
  static SaveNotice& Install(engine::Runtime& runtime);

  // The words for a state of the store in a language; empty while progress is kept.
  static std::string Message(engine::ProgressState state, engine::SystemLanguage language);
  // The pixel size of its words on the canvas; they are drawn on one line.
  static constexpr int kFontSize = 24;
  // What the notice shows now, or empty.
  const std::string& ShownText() const { return shownText; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  engine::Image* band = nullptr;
  engine::Text* label = nullptr;
  std::string shownText;
};
