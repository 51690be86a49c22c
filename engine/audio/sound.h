#pragma once
#include <string>

namespace engine {

// Sounds are addressed by name (an id under content/sounds).
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void Stop(const std::string& name) = 0;  // every playing instance
  virtual void Play(const std::string& name, float volume) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool Muted() const = 0;
};

}  // namespace engine
