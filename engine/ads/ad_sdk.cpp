/*
 * Queues an ad object's work with the runtime and drops it if the object's life token has expired
 * by then.
 */
#include "engine/ads/ad_sdk.h"

#include "engine/core/runtime.h"

namespace engine {

void AdObject::Later(std::function<void()> work) const {
  Runtime::Current().Post([alive = LifeToken(), work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

void AdObject::Deliver(Event<>& event) const {
  Later([&event] { event.Invoke(); });
}

}  // namespace engine
