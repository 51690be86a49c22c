/*
 * Steps a dial's index and draws the value through a function fixed at compile time. OnClicked and
 * ResetInput change currentIndex and then call Show, which the LogicButton template hands to one
 * of the functions in dials.
 */
#include "game/puzzles/logic_base_button.h"

#include "engine/data/type_registry.h"
#include "game/state/sounds.h"

void LogicBaseButton::Register(engine::TypeRegistry& registry) {
  registry.Add<LogicBaseButton>("LogicBaseButton")
      .Field("clickSound", &LogicBaseButton::clickSound)
      .Method("OnClicked", &LogicBaseButton::OnClicked);
}

void LogicBaseButton::OnClicked() {
  RestartSound(clickSound);
  ++currentIndex;
  // With three values the index runs 0, 1, 2, 0. An empty list has a maximum of 0, so the index
  // returns to 0 at once and Show draws nothing.
  if (currentIndex >= GetMaxIndex()) currentIndex = 0;
  Show();
}

void LogicBaseButton::ResetInput() {
  currentIndex = 0;
  Show();
}

namespace dials {

void ShowColor(engine::Image& image, const engine::Color& color) { image.color = color; }

void ShowSprite(engine::Image& image, const engine::Sprite& sprite) { image.sprite = sprite; }

void ShowLetter(engine::Text& text, const std::string& letter) { text.text = letter; }

void ShowPosition(engine::GameObject& target, const engine::Vec3& position) {
  target.transform().localPosition = position;
}

void ShowRotation(engine::GameObject& target, const engine::Vec3& degrees) {
  target.transform().SetRotation(engine::Quat::FromEuler(degrees));
}

void ShowScale(engine::GameObject& target, const engine::Vec3& scale) { target.transform().localScale = scale; }

}  // namespace dials

template <typename Target, typename Value, void (*ShowValue)(Target&, const Value&)>
void LogicButton<Target, Value, ShowValue>::Register(engine::TypeRegistry& registry, const char* type,
                                                     const char* targetField, const char* valuesField) {
  // The kinds share the members target and values; only the names in scene data differ, such as
  // colorImage and colors for ColorLogicButton.
  registry.Add<LogicButton>(type, "LogicBaseButton")
      .Field(targetField, &LogicButton::target)
      .Field(valuesField, &LogicButton::values);
}

// Register is defined in this file and not in the header, so a new kind needs its own line here,
// or a call to its Register does not link.
template class LogicButton<engine::Image, engine::Color, dials::ShowColor>;
template class LogicButton<engine::Image, engine::Sprite, dials::ShowSprite>;
template class LogicButton<engine::Text, std::string, dials::ShowLetter>;
template class LogicButton<engine::GameObject, engine::Vec3, dials::ShowPosition>;
template class LogicButton<engine::GameObject, engine::Vec3, dials::ShowRotation>;
template class LogicButton<engine::GameObject, engine::Vec3, dials::ShowScale>;
