#pragma once
#include <cstdint>
#include <functional>

#include "engine/ui/ui.h"
#include "game/state/scene_singleton.h"

namespace engine {
class TypeRegistry;
}

// A full-screen overlay that lives across scene loads. A fade runs from the
// current opacity to the target over `duration` seconds while the overlay
// catches every tap; the callback runs before taps pass again. A scene that
// starts under an overlay that is not fully transparent (its own fader, or the
// one kept from the scene before) has its taps caught from its first frame,
// as a fader wakes before any tap is delivered, until a fade ends. Starting a
// fade while another runs takes over: the earlier one stops changing the
// opacity and its callback is dropped.
class ScreenFader final : public SceneSingleton<ScreenFader> {
 public:
  using OnCompleteFade = std::function<void()>;

  static void Register(engine::TypeRegistry& registry);

  // To opacity 0: the scene beneath becomes visible.
  void FadeIn(OnCompleteFade endCallback = nullptr);
  // To opacity 1: the scene beneath disappears.
  void FadeOut(OnCompleteFade endCallback = nullptr);
  // Catches taps now, ahead of a fade that starts later; that fade's end lets
  // them through again.
  void CatchTaps();

 protected:
  void Awake() override;

  engine::Ref<engine::CanvasGroup> fadeGroup;
  engine::Ref<engine::Image> background;
  float duration = 0.5f;

 private:
  void Fade(float target, OnCompleteFade endCallback);
  void CatchTapsIfCovering();

  std::uint64_t fadeGeneration = 0;
};
