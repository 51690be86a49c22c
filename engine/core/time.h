#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Game time is the sum of frame durations; routines and
// tweens read it, never the wall clock.
struct FrameTime {
  std::uint64_t frameCount = 0;
  double time = 0;
  float deltaTime = 0;
};

}  // namespace engine
