#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  // Game code reports nothing through exceptions; one escaping a routine is a bug.
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("routine ended by an exception: ", e.what());
  } catch (...) {
    LogError("routine ended by an unknown exception");
  }
  std::terminate();
}

void Routine::Reset() {
  if (!handle) return;
  if (!handle.done())
    LogError("a routine was dropped before it finished: start it on an object (StartRoutine) or await it");
  std::exchange(handle, {}).destroy();
}

}  // namespace engine
