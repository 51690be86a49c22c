/*
 * Plays a list of label actions as a small state machine in which `current` is the running
 * action's index and -1 means idle. Play records the resting look, Update carries game time
 * through the list, and Apply computes each frame from the recorded values. Stop puts them back,
 * at the end of the list or on disable.
 */
#include "engine/text_fx/text_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Overshoots a little before settling at 1.
float OutBack(float t) {
  // With these constants the curve starts at 0, peaks near 1.10 at t = 0.58 and ends at 1.
  constexpr float c1 = 1.70158f;
  constexpr float c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void TextEffect::Register(TypeRegistry& registry) {
  registry.AddRecord<TextEffectAction>("TextEffectAction")
      .Field("Kind", &TextEffectAction::Kind)
      .Field("Duration", &TextEffectAction::Duration);
  registry.Add<TextEffect>("TextEffect")
      .Field("actions", &TextEffect::actions)
      .Field("bounceHeight", &TextEffect::bounceHeight)
      .Method("Play", &TextEffect::Play)
      .Method("Stop", &TextEffect::Stop);
}

void TextEffect::Play() {
  // A replay starts from the resting look, not from wherever the last run was.
  if (IsPlaying()) ApplyRest();
  if (const Text* label = gameObject().GetComponent<Text>()) restAlpha = label->color.a;
  restScale = transform().localScale;
  restPosition = transform().localPosition;
  if (actions.empty()) return;
  current = 0;
  elapsed = 0;
  Apply(0);
  Runtime::Current().RequestStep(0);
}

void TextEffect::Stop() {
  // While idle the rest values may be stale, and restoring them would undo later changes to the
  // object.
  if (!IsPlaying()) return;
  ApplyRest();
  current = -1;
}

void TextEffect::Update() {
  if (!IsPlaying()) return;
  elapsed += Runtime::Current().Time().deltaTime;
  // Leftover time carries over: with two 0.5 s actions, 0.6 s elapsed enters the second at 0.1 s,
  // progress 0.2. One long frame can pass several actions.
  while (current < static_cast<int>(actions.size()) && elapsed >= actions[current].Duration) {
    // A negative duration counts as zero, so it can't add time.
    elapsed -= std::max(0.0f, actions[current].Duration);
    ++current;
  }
  if (current >= static_cast<int>(actions.size())) {
    Stop();
    return;
  }
  Apply(actions[current].Duration > 0 ? elapsed / actions[current].Duration : 1);
  Runtime::Current().RequestStep(0);
}

void TextEffect::OnDisable() { Stop(); }

void TextEffect::Apply(float progress) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  // Alpha, scale and lift start from rest and are all written below, so nothing of the previous
  // action lingers.
  float alpha = restAlpha;
  float scale = 1;
  float lift = 0;
  switch (actions[current].Kind) {
    case TextEffectKind::FadeIn: alpha = restAlpha * t; break;
    case TextEffectKind::PopIn: scale = t <= 0 ? 0 : OutBack(t); break;
    case TextEffectKind::Bounce: lift = bounceHeight * std::sin(kPi * t); break;
    case TextEffectKind::Hold: break;
  }
  if (Text* label = gameObject().GetComponent<Text>()) label->color.a = alpha;
  transform().localScale = restScale * scale;
  // Canvas y grows downwards: a hop goes to smaller y.
  transform().localPosition = restPosition - Vec3{0, lift, 0};
}

void TextEffect::ApplyRest() {
  if (Text* label = gameObject().GetComponent<Text>()) label->color.a = restAlpha;
  transform().localScale = restScale;
  transform().localPosition = restPosition;
}

}  // namespace engine
