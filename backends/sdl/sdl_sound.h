#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/sound.h"

namespace sdl {

// Sounds played with SDL_mixer; a name is a file content/sounds/<name>.wav
// (or .ogg), loaded on first play. Without an audio device everything is
// accepted and nothing is heard: the game never depends on sound.
class SdlSound final : public engine::Sound {
 public:
  explicit SdlSound(std::filesystem::path contentDir);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Stop(const std::string& name) override;
  void Play(const std::string& name, float volume) override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted; }

  bool HasDevice() const { return open; }

 private:
  Mix_Chunk* Load(const std::string& name);

  std::filesystem::path contentDir;
  bool open = false;
  bool muted = false;
  std::map<std::string, Mix_Chunk*> chunks;  // null: no playable file (logged once)
  std::vector<std::string> channelNames;     // the name last started on each channel
};

}  // namespace sdl
