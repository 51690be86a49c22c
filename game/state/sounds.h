#pragma once
#include <string>

#include "engine/audio/sound.h"
#include "engine/core/runtime.h"

// Every sound of the game is played this way: stop every playing instance of
// the name, then play it once at full volume. An empty name is still passed
// on; callers that skip empty names test first.
inline void RestartSound(const std::string& name) {
  engine::Sound& sound = engine::Runtime::Current().GetSound();
  sound.Stop(name);
  sound.Play(name, 1.0f);
}
