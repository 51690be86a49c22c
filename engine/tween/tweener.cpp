/*
 * Moves float values over time: Start notes where a value begins, and each Step writes the eased
 * point between start and target, holding completions back until every tween has moved.
 */
#include "engine/tween/tweener.h"

#include <algorithm>

namespace engine {

float ApplyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2 - t);
    // Two parabolas meeting at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

void Tweener::Start(Spec spec) {
  Running r;
  // Read once here, so later outside changes to the value don't shift the path.
  r.from = spec.get ? spec.get() : 0;
  r.spec = std::move(spec);
  tweens.push_back(std::move(r));
}

void Tweener::Step(float deltaTime) {
  // Completion callbacks may start new tweens: take the list out first.
  std::vector<Running> current;
  current.swap(tweens);
  std::vector<std::function<void()>> completions;
  for (auto& r : current) {
    if (!r.spec.target.Get()) continue;
    r.elapsed += deltaTime;
    const bool done = r.spec.duration <= 0 || r.elapsed >= r.spec.duration;
    const float t = done ? 1.0f : ApplyEase(r.spec.ease, r.elapsed / r.spec.duration);
    r.spec.set(r.from + (r.spec.to - r.from) * t);
    if (done) {
      if (r.spec.onComplete) completions.push_back(std::move(r.spec.onComplete));
    } else {
      tweens.push_back(std::move(r));
    }
  }
  for (auto& done : completions) done();
}

}  // namespace engine
