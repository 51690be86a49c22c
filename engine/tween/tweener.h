#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

enum class Ease { Linear, OutQuad, InOutQuad };

// Changes a float from its current value to a target over game time, then
// calls the completion callback. A tween whose target object is destroyed is
// dropped without its callback.
class Tweener {
 public:
  struct Spec {
    Ref<Object> target;
    std::function<float()> get;
    std::function<void(float)> set;
    float to = 0;
    float duration = 0;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
  };
  void Start(Spec spec);
  // Advances every tween by `deltaTime` seconds; finished ones complete in the
  // order they were started.
  void Step(float deltaTime);
  std::size_t Active() const { return tweens.size(); }

 private:
  struct Running {
    Spec spec;
    float from = 0;
    float elapsed = 0;
  };
  std::vector<Running> tweens;
};

float ApplyEase(Ease ease, float t);

}  // namespace engine
