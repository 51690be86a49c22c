#pragma once
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Input as the backends deliver it: taps at canvas points and the back key.
class Input {
 public:
  void QueueTap(Vec2 canvasPoint) { pendingTaps.push_back(canvasPoint); }
  void PressBack() { backPending = true; }
  // True only during the frame in which the back key went down.
  bool BackKeyDown() const { return backDown; }

 private:
  friend class Runtime;
  std::vector<Vec2> pendingTaps;
  bool backPending = false;
  bool backDown = false;
};

}  // namespace engine
