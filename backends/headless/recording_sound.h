#pragma once
#include <string>
#include <vector>

#include "engine/audio/sound.h"

namespace headless {

// Records what the game asks of the sound service, in order.
class RecordingSound final : public engine::Sound {
 public:
  struct Call {
    enum class Kind { Stop, Play } kind;
    std::string name;
    float volume = 0;
  };
  std::vector<Call> calls;
  bool muted = false;

  void Stop(const std::string& name) override { calls.push_back({Call::Kind::Stop, name, 0}); }
  void Play(const std::string& name, float volume) override { calls.push_back({Call::Kind::Play, name, volume}); }
  void SetMuted(bool value) override { muted = value; }
  bool Muted() const override { return muted; }
  // Names played, in order (for assertions).
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& c : calls)
      if (c.kind == Call::Kind::Play) names.push_back(c.name);
    return names;
  }
};

}  // namespace headless
