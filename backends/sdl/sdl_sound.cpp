/*
 * Plays named sounds through SDL_mixer and tracks whether anything is still audible. Opening the
 * device is tried once; until it succeeds, playing and stopping do nothing. A play request loads
 * the sound on first use, takes a free channel and notes when the sound should end. The callback
 * hears true when sound starts after silence, and false once a later poll finds no channel
 * playing.
 */
#include "backends/sdl/sdl_sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "backends/sdl/content_path.h"
#include "engine/core/log.h"

namespace sdl {
namespace {
constexpr int kChannels = 16;
}

SdlSound::SdlSound(std::filesystem::path dir, bool openNow) : contentDir(std::move(dir)) {
  if (openNow) Open();
}

void SdlSound::Open() {
  // Marked before the attempt, so a failed opening is not tried again.
  if (std::exchange(tried, true)) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::LogWarning("no sound: ", SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    engine::LogWarning("no sound: ", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open = true;
  sounding = true;  // the device starts running: the next WatchSilence tells whether anything sounds
  Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);  // the mixer keeps it across openings
  channelNames.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), std::string());
}

double SdlSound::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlSound::WatchSilence() {
  if (!sounding || Mix_Playing(-1) > 0) return;
  sounding = false;
  if (onSounding) onSounding(false);
}

// An estimate of the seconds left, never negative; empty when already silent or nobody listens.
// Stopping a sound early does not shorten it.
std::optional<double> SdlSound::SilentIn() const {
  if (!sounding || !onSounding) return std::nullopt;
  return std::max(0.0, soundingUntil - Now());
}

SdlSound::~SdlSound() {
  if (!open) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlSound::Load(const std::string& name) {
  if (auto it = chunks.find(name); it != chunks.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  std::string reason = "no file sounds/" + name + ".wav or .ogg";
  if (name.find('/') != std::string::npos) {
    reason = "a sound name is a name, not a path";
  } else if (auto base = ContentFile(contentDir, "sounds/" + name)) {
    for (const char* extension : {".wav", ".ogg"}) {
      auto file = *base;
      file += extension;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      chunk = Mix_LoadWAV(file.c_str());
      if (!chunk) reason = file.string() + ": " + Mix_GetError();
      // The first file that exists decides: a .wav that fails to load does not fall back to the
      // .ogg.
      break;
    }
  }
  if (!chunk) engine::LogWarning("sound \"", name, "\" is not played: ", reason);
  // Failures are kept as null too, so a missing sound is searched for and logged once.
  chunks[name] = chunk;
  return chunk;
}

void SdlSound::Stop(const std::string& name) {
  if (!open) return;
  // A channel keeps its name after its sound ends, hence the check that it is still playing.
  for (std::size_t ch = 0; ch < channelNames.size(); ++ch)
    if (channelNames[ch] == name && Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
}

void SdlSound::Play(const std::string& name, float volume) {
  if (!open) return;
  Mix_Chunk* chunk = Load(name);
  if (!chunk) return;
  // The volume goes on the channel before it starts, so no sample plays louder.
  const int ch = Mix_GroupAvailable(-1);
  if (ch < 0 || static_cast<std::size_t>(ch) >= channelNames.size()) return;  // every channel busy
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, chunk, 0) < 0) return;
  channelNames[static_cast<std::size_t>(ch)] = name;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
    // Chunk length is in bytes of the output format: at 44100 Hz, stereo, 16 bit, a second takes
    // 176400 bytes, so 88200 bytes last half a second. The later end wins when sounds overlap.
    const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    soundingUntil = std::max(soundingUntil, Now() + chunk->alen / bytesPerSecond);
  }
  if (!std::exchange(sounding, true) && onSounding) onSounding(true);
}

void SdlSound::SetMuted(bool value) {
  muted = value;
  if (open) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace sdl
