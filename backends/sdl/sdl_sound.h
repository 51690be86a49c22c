#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sound.h"

namespace sdl {

// Sounds played with SDL_mixer; a name is a file content/sounds/<name>.wav
// (or .ogg), loaded on first play. Without an audio device everything is
// accepted and nothing is heard: the game never depends on sound.
//
// Whoever drives the device can stop it while nothing sounds (a browser's
// audio context, which otherwise mixes silence on the page's thread):
// OnSounding hears when sound starts and when the last one has ended.
class SdlSound final : public engine::Sound {
 public:
  // With `openNow` false the device opens only on Open: a browser allows
  // sound only from a user gesture, and opening it costs start-up time.
  // Sounds played before it opens are not heard.
  explicit SdlSound(std::filesystem::path contentDir, bool openNow = true);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Stop(const std::string& name) override;
  void Play(const std::string& name, float volume) override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted; }

  bool HasDevice() const { return open; }
  // Opens the device when it is not open yet (one try).
  void Open();
  // Tells OnSounding once every sound has ended (call it once a frame).
  void WatchSilence();
  // Seconds until the sounds started have ended, when OnSounding waits for
  // that; empty otherwise.
  std::optional<double> SilentIn() const;
  // Told true when a sound starts after silence, false when all have ended.
  void OnSounding(std::function<void(bool)> hook) { onSounding = std::move(hook); }

 private:
  Mix_Chunk* Load(const std::string& name);

  static double Now();

  std::filesystem::path contentDir;
  bool tried = false;
  bool open = false;
  bool sounding = false;
  double soundingUntil = 0;  // on Now()'s clock
  std::function<void(bool)> onSounding;
  bool muted = false;
  std::map<std::string, Mix_Chunk*> chunks;  // null: no playable file (logged once)
  std::vector<std::string> channelNames;     // the name last started on each channel
};

}  // namespace sdl
