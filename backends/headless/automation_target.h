#pragma once
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/error_or.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/save/save_store.h"

namespace headless {

// A running game the automation protocol drives: the headless game, or a game
// in a window or a page that lets its commands step it. Frames stepped here
// have the protocol's fixed length.
class AutomationTarget {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  virtual ~AutomationTarget() = default;

  virtual engine::Runtime& GetRuntime() = 0;
  virtual bool Running() const = 0;
  virtual void StepFrames(int frames) = 0;
  // Drops everything in memory without saving, as a killed process would,
  // and starts again on the same saves.
  virtual engine::ErrorOr<void> Restart() = 0;
  // The game asked the platform to quit.
  virtual bool QuitRequested() const = 0;

  // What `set` changes: the platform's answers and whether test ads load.
  virtual void SetLanguage(const std::string& language) = 0;
  virtual void SetReachability(engine::Reachability net) = 0;
  virtual void SetPlatformKind(engine::PlatformKind kind) = 0;
  virtual void SetAdsFill(bool fill) = 0;
  // The player's side of the test advertisements (`ad` commands).
  virtual engine::AdTestControl& AdControl() = 0;
  // The save store (opened now if it still waits; null when none can be
  // had): an answer waits until what the command saved is durable.
  virtual engine::SaveStore* Store() = 0;
};

}  // namespace headless
