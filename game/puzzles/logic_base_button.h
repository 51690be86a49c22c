#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"

namespace engine {
class TypeRegistry;
}

// A dial of a code puzzle: each tap steps to the next of its values, wrapping
// around, and shows it. Its value lives only in this object (never in the
// progress file); the puzzle's check button reads it through CurrentIndex.
//
// The dial starts at index 0, showing nothing of its own. It sets no index in
// its start step: the engine runs taps before start steps, so a dial whose
// view was shown at the end of a frame (by an animation that moved there) can
// be tapped before it starts, and that tap must not be undone.
class LogicBaseButton : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  int CurrentIndex() const { return currentIndex; }
  // Back to the first value, shown.
  void ResetInput();
  // Shows value `index` on another object, as this dial shows it on its
  // target: a wider view's small copy of the dial. An object without the
  // target's kind of component, or an index beyond the list, is left alone.
  virtual void ShowOn(engine::GameObject& object, int index) const = 0;

  // Wired to the dial's UI button in the scene.
  virtual void OnClicked();

 protected:
  virtual int GetMaxIndex() = 0;
  virtual void Show() = 0;

  int currentIndex = 0;
  std::string clickSound = "input";
};

// The dials differ in the kind of value they step through and in what shows
// it (ShowValue, on the target). A dial shows element currentIndex of its
// value list and skips a missing target; an index beyond the list shows
// nothing.
template <typename Target, typename Value, void (*ShowValue)(Target&, const Value&)>
class LogicButton final : public LogicBaseButton {
 public:
  // Each kind has its own type and field names in scene data.
  static void Register(engine::TypeRegistry& registry, const char* type, const char* targetField,
                       const char* valuesField);

 protected:
  int GetMaxIndex() override { return static_cast<int>(values.size()); }
  void ShowOn(engine::GameObject& object, int index) const override {
    if (index < 0 || index >= static_cast<int>(values.size())) return;
    if constexpr (std::is_same_v<Target, engine::GameObject>) {
      ShowValue(object, values[static_cast<std::size_t>(index)]);
    } else if (Target* shown = object.GetComponent<Target>()) {
      ShowValue(*shown, values[static_cast<std::size_t>(index)]);
    }
  }
  void Show() override {
    if (target && currentIndex >= 0 && currentIndex < GetMaxIndex())
      ShowValue(*target.Get(), values[static_cast<std::size_t>(currentIndex)]);
  }

 private:
  engine::Ref<Target> target;
  std::vector<Value> values;
};

namespace dials {
void ShowColor(engine::Image& image, const engine::Color& color);
void ShowSprite(engine::Image& image, const engine::Sprite& sprite);
void ShowLetter(engine::Text& text, const std::string& letter);
// Position relative to the parent.
void ShowPosition(engine::GameObject& target, const engine::Vec3& position);
// Rotation in world space, from Euler angles in degrees.
void ShowRotation(engine::GameObject& target, const engine::Vec3& degrees);
// Scale relative to the parent.
void ShowScale(engine::GameObject& target, const engine::Vec3& scale);
}  // namespace dials

using ColorLogicButton = LogicButton<engine::Image, engine::Color, dials::ShowColor>;
using ImageLogicButton = LogicButton<engine::Image, engine::Sprite, dials::ShowSprite>;
using LetterLogicButton = LogicButton<engine::Text, std::string, dials::ShowLetter>;
using MoveLogicButton = LogicButton<engine::GameObject, engine::Vec3, dials::ShowPosition>;
using RoundLogicButton = LogicButton<engine::GameObject, engine::Vec3, dials::ShowRotation>;
using ScaleLogicButton = LogicButton<engine::GameObject, engine::Vec3, dials::ShowScale>;

