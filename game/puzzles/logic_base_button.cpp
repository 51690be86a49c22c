/*
 * Implements a dial that cycles through a list of values, with variants that show the value as a
 * colour, sprite, text, position, rotation or scale. The base class owns the index and the order
 * of a tap: sound, advance, wrap, then the variant's Show. A variant supplies only the length of
 * its list and the way one element is applied.
 */
#include "game/puzzles/logic_base_button.h"

#include "engine/data/type_registry.h"
#include "game/state/sounds.h"

namespace {

// Gives a pointer into the list, or null for an index outside it, so a caller can test target and
// value in one condition. With three values, 0 to 2 give a pointer while -1 and 3 give null. The
// pointer holds only as long as the list is not changed.
template <typename T>
const T* At(const std::vector<T>& values, int index) {
  return index >= 0 && index < static_cast<int>(values.size()) ? &values[static_cast<std::size_t>(index)] : nullptr;
}

template <typename T>
int Count(const std::vector<T>& values) {
  return static_cast<int>(values.size());
}

}  // namespace

void LogicBaseButton::Register(engine::TypeRegistry& registry) {
  registry.Add<LogicBaseButton>("LogicBaseButton")
      .Field("clickSound", &LogicBaseButton::clickSound)
      .Method("OnClicked", &LogicBaseButton::OnClicked);
}

void LogicBaseButton::OnClicked() {
  RestartSound(clickSound);
  ++currentIndex;
  // With three values the index runs 0, 1, 2 and then 3, which wraps to 0. An empty list has a
  // maximum of 0, so each tap ends at index 0 and Show finds no element.
  if (currentIndex >= GetMaxIndex()) currentIndex = 0;
  Show();
}

void LogicBaseButton::ResetInput() {
  currentIndex = 0;
  // Shown at once, so the display agrees with the index that CurrentIndex now reports; no sound is
  // played.
  Show();
}

void ColorLogicButton::Register(engine::TypeRegistry& registry) {
  // The second name is the base type's, under which clickSound and OnClicked are registered once
  // rather than for each variant.
  registry.Add<ColorLogicButton>("ColorLogicButton", "LogicBaseButton")
      .Field("colorImage", &ColorLogicButton::colorImage)
      .Field("colors", &ColorLogicButton::colors);
}

// The count itself, one more than the last valid index, which is what the wrap test in OnClicked
// expects.
int ColorLogicButton::GetMaxIndex() { return Count(colors); }

void ColorLogicButton::Show() {
  engine::Image* image = colorImage.Get();
  if (const engine::Color* color = At(colors, currentIndex); image && color) image->color = *color;
}

void ImageLogicButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ImageLogicButton>("ImageLogicButton", "LogicBaseButton")
      .Field("sprites", &ImageLogicButton::sprites)
      .Field("buttonImage", &ImageLogicButton::buttonImage);
}

int ImageLogicButton::GetMaxIndex() { return Count(sprites); }

void ImageLogicButton::Show() {
  engine::Image* image = buttonImage.Get();
  if (const engine::Sprite* sprite = At(sprites, currentIndex); image && sprite) image->sprite = *sprite;
}

void LetterLogicButton::Register(engine::TypeRegistry& registry) {
  registry.Add<LetterLogicButton>("LetterLogicButton", "LogicBaseButton")
      .Field("letterText", &LetterLogicButton::letterText)
      .Field("letters", &LetterLogicButton::letters);
}

int LetterLogicButton::GetMaxIndex() { return Count(letters); }

void LetterLogicButton::Show() {
  engine::Text* text = letterText.Get();
  if (const std::string* letter = At(letters, currentIndex); text && letter) text->text = *letter;
}

void MoveLogicButton::Register(engine::TypeRegistry& registry) {
  registry.Add<MoveLogicButton>("MoveLogicButton", "LogicBaseButton")
      .Field("targetTransform", &MoveLogicButton::targetTransform)
      .Field("movePositions", &MoveLogicButton::movePositions);
}

int MoveLogicButton::GetMaxIndex() { return Count(movePositions); }

void MoveLogicButton::Show() {
  engine::GameObject* target = targetTransform.Get();
  // Each entry is a full position that replaces the last one, so steps do not add up over a round
  // of taps.
  if (const engine::Vec3* position = At(movePositions, currentIndex); target && position)
    target->transform().localPosition = *position;
}

void RoundLogicButton::Register(engine::TypeRegistry& registry) {
  registry.Add<RoundLogicButton>("RoundLogicButton", "LogicBaseButton")
      .Field("targetTransform", &RoundLogicButton::targetTransform)
      .Field("degrees", &RoundLogicButton::degrees);
}

int RoundLogicButton::GetMaxIndex() { return Count(degrees); }

void RoundLogicButton::Show() {
  engine::GameObject* target = targetTransform.Get();
  // Each entry is a whole orientation and not a further turn: entries of 90 and then 180 degrees
  // about one axis end at 180, not 270.
  if (const engine::Vec3* euler = At(degrees, currentIndex); target && euler)
    target->transform().SetRotation(engine::Quat::FromEuler(*euler));
}

void ScaleLogicButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ScaleLogicButton>("ScaleLogicButton", "LogicBaseButton")
      .Field("targetTransform", &ScaleLogicButton::targetTransform)
      .Field("scales", &ScaleLogicButton::scales);
}

int ScaleLogicButton::GetMaxIndex() { return Count(scales); }

void ScaleLogicButton::Show() {
  engine::GameObject* target = targetTransform.Get();
  // The entry replaces the old scale: 2 followed by 3 gives 3, not 6.
  if (const engine::Vec3* scale = At(scales, currentIndex); target && scale) target->transform().localScale = *scale;
}
