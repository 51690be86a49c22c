/*
 * Runs both fades as one tween on the group's alpha and decides when the background picture
 * catches taps. FadeIn and FadeOut only choose the target; Fade catches the taps, takes a new
 * generation number and starts the tween. The tween's setter and its completion act only while
 * their number still equals fadeGeneration.
 */
#include "game/navigation/screen_fader.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"

void ScreenFader::Register(engine::TypeRegistry& registry) {
  registry.Add<ScreenFader>("ScreenFader")
      .Field("fadeGroup", &ScreenFader::fadeGroup)
      .Field("background", &ScreenFader::background)
      .Field("duration", &ScreenFader::duration);
}

void ScreenFader::Awake() {
  SceneSingleton::Awake();
  // A copy in a later scene wakes as that scene starts: the fader kept from
  // before covers it as it covered the last one.
  if (Exists()) Instance()->CatchTapsIfCovering();
}

void ScreenFader::FadeIn(OnCompleteFade endCallback) { Fade(0.0f, std::move(endCallback)); }

void ScreenFader::FadeOut(OnCompleteFade endCallback) { Fade(1.0f, std::move(endCallback)); }

void ScreenFader::CatchTaps() {
  if (engine::Image* image = background.Get()) image->tapTarget = true;
}

void ScreenFader::CatchTapsIfCovering() {
  if (const engine::CanvasGroup* group = fadeGroup.Get(); group && group->alpha > 0) CatchTaps();
}

void ScreenFader::Fade(float target, OnCompleteFade endCallback) {
  CatchTaps();
  // With two fades started in a row, the first holds 1 and the second 2, so the first one's later
  // steps find a mismatch and change nothing.
  const std::uint64_t generation = ++fadeGeneration;
  engine::Ref<ScreenFader> self(this);
  // Gives the fader only while it exists and this fade is still the latest, otherwise null.
  auto current = [self, generation]() -> ScreenFader* {
    ScreenFader* fader = self.Get();
    return fader && fader->fadeGeneration == generation ? fader : nullptr;
  };
  auto finish = [current, callback = std::move(endCallback)] {
    if (!current()) return;
    if (callback) callback();
    // The callback may have started the next fade, which keeps the taps.
    if (ScreenFader* fader = current())
      if (engine::Image* image = fader->background.Get()) image->tapTarget = false;
  };
  engine::CanvasGroup* group = fadeGroup.Get();
  // Without a group there is nothing to tween: the callback runs at once, before FadeIn or FadeOut
  // returns, and taps pass again.
  if (!group) {
    finish();
    return;
  }
  engine::Ref<engine::CanvasGroup> groupRef(group);
  engine::Runtime::Current().Tweens().Start(engine::Tweener::Spec{
      .target = groupRef,
      .get = [groupRef] { return groupRef ? groupRef->alpha : 0.0f; },
      .set =
          [groupRef, current](float alpha) {
            if (current() && groupRef) groupRef->alpha = alpha;
          },
      .to = target,
      .duration = duration,
      .onComplete = std::move(finish),
  });
}
