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
// catches every tap; the callback runs before taps pass again. Starting a fade
// while another runs takes over: the earlier one stops changing the opacity
// and its callback is dropped.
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
  engine::Ref<engine::CanvasGroup> fadeGroup;
  engine::Ref<engine::Image> background;
  float duration = 0.5f;

 private:
  void Fade(float target, OnCompleteFade endCallback);

  std::uint64_t fadeGeneration = 0;
};
