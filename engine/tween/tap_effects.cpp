/*
 * Plays short tap effects by tweening a progress value from 0 to 1 and computing position,
 * rotation, scale or colour from it. Each effect takes the resting look from RestNow, hands its
 * curve to Run, and finishes through EndThen, which calls EndOne. Overlapping effects share one
 * saved look and one running count, so each RestNow must be paired with one EndOne.
 */
#include "engine/tween/tap_effects.h"

#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

constexpr float kShakePixels = 14;
constexpr float kShakeTurns = 3;
constexpr float kSwell = 0.08f;
constexpr float kWiggleDegrees = 4;
constexpr float kWiggleTurns = 2;
constexpr float kWiggleSwell = 0.06f;
constexpr float kPi = 3.14159265f;

// Runs `apply` with the effect's progress from 0 to 1, then `done`.
void Run(TapEffects& owner, std::function<void(float)> apply, std::function<void()> done) {
  // Getter and setter share this float, which must outlive the call because both lambdas are kept
  // by the tween.
  auto progress = std::make_shared<float>(0.0f);
  Ref<Object> target(&owner);
  Runtime::Current().Tweens().Start(Tweener::Spec{
      .target = target,
      .get = [progress] { return *progress; },
      .set =
          [progress, apply](float p) {
            *progress = p;
            apply(p);
          },
      .to = 1,
      .duration = TapEffects::kSeconds,
      .ease = Ease::Linear,
      .onComplete = std::move(done),
  });
}

// Returns `from` at t = 0 and `to` at t = 1; t is not clamped.
Color Mix(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

TapEffects& TapEffects::Of(GameObject& object) {
  if (auto* effects = object.GetComponent<TapEffects>()) return *effects;
  return *object.AddComponent<TapEffects>();
}

TapEffects::Rest& TapEffects::RestNow() {
  // Only the first effect saves the look. A later one gets that saved look, not the half-animated
  // values now on the object.
  if (running++ == 0) {
    const Image* image = gameObject().GetComponent<Image>();
    rest = {transform().localPosition, transform().localRotation, transform().localScale,
            image ? image->color : Color{}};
  }
  return rest;
}

void TapEffects::EndOne() {
  // In Wrong with an Image the count goes 2, 1, 0, and only the last end restores. All saved
  // values are written back, so other changes made to them meanwhile are lost.
  if (--running > 0) return;
  transform().localPosition = rest.position;
  transform().localRotation = rest.rotation;
  transform().localScale = rest.scale;
  if (Image* image = gameObject().GetComponent<Image>()) image->color = rest.color;
}

std::function<void()> TapEffects::EndThen(std::function<void()> atRest) {
  return [self = Ref<TapEffects>(this), atRest = std::move(atRest)] {
    TapEffects* e = self.Get();
    if (!e) return;
    e->EndOne();
    if (atRest && e->running == 0) atRest();
  };
}

void TapEffects::Shake() {
  const Vec3 at = RestNow().position;
  Ref<TapEffects> self(this);
  Run(
      *this,
      [self, at](float p) {
        // The swing fades as p grows: at p = 1/12 the sine is 1 and the offset is 14 * 11/12,
        // about 12.8.
        if (TapEffects* e = self.Get())
          e->transform().localPosition.x = at.x + kShakePixels * (1 - p) * std::sin(p * kShakeTurns * 2 * kPi);
      },
      EndThen({}));
}

void TapEffects::Flash(Color color) {
  // Leaves before RestNow, since no tween would follow to bring the count back down.
  if (!gameObject().GetComponent<Image>()) return;
  const Color from = RestNow().color;
  // A picture keeps its own look under a tint, so it is tinted at full
  // strength; an invisible spot shows the colour as it is.
  const Color peak = from.a > 0 ? Color{color.r, color.g, color.b, from.a} : color;
  Ref<TapEffects> self(this);
  Run(
      *this,
      [self, from, peak](float p) {
        if (TapEffects* e = self.Get())
          if (Image* image = e->gameObject().GetComponent<Image>()) image->color = Mix(peak, from, p);
      },
      EndThen({}));
}

void TapEffects::Wrong() {
  Shake();
  Flash(kWrong);
}

void TapEffects::Right() {
  Flash(kRight);
  Swell();
}

void TapEffects::Swell(std::function<void()> atRest) {
  const Vec3 at = RestNow().scale;
  Ref<TapEffects> self(this);
  Run(
      *this,
      [self, at](float p) {
        if (TapEffects* e = self.Get()) {
          // Half a sine wave: 1 at both ends, 1.08 at p = 0.5.
          const float k = 1 + kSwell * std::sin(p * kPi);
          e->transform().localScale = {at.x * k, at.y * k, at.z};
        }
      },
      EndThen(std::move(atRest)));
}

void TapEffects::Wiggle(std::function<void()> atRest) {
  const Rest& at = RestNow();
  // Copied by value, because `rest` can be overwritten by a later effect.
  const Quat turn = at.rotation;
  const Vec3 scale = at.scale;
  Ref<TapEffects> self(this);
  Run(
      *this,
      [self, turn, scale](float p) {
        if (TapEffects* e = self.Get()) {
          // Two fading swings each way: at p = 1/8 the angle is 4 * 7/8 = 3.5 degrees.
          const float degrees = kWiggleDegrees * (1 - p) * std::sin(p * kWiggleTurns * 2 * kPi);
          e->transform().localRotation = turn * Quat::FromEuler({0, 0, degrees});
          const float k = 1 + kWiggleSwell * std::sin(p * kPi);
          e->transform().localScale = {scale.x * k, scale.y * k, scale.z};
        }
      },
      EndThen(std::move(atRest)));
}

}  // namespace engine
