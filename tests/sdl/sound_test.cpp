/*
 * Tests the SDL sound service through two audio drivers that need no hardware. With the disk
 * driver the mixed output lands in a file, whose loudness shows volume and muting; with the dummy
 * driver the tests count the mixer's busy channels instead. A driver name that does not exist
 * covers the case without a device. The driver is chosen through environment variables, so these
 * must be set before a service is constructed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "backends/sdl/sdl_sound.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

// A 16-bit stereo sine tone as a WAV file.
std::string ToneWav(double seconds, double hz) {
  const int rate = 44100, frames = static_cast<int>(seconds * rate);
  std::string data;
  for (int i = 0; i < frames; ++i) {
    // A peak of 12000 is a root mean square of about 8485 while the tone sounds; silence in a
    // recording lowers the average.
    const auto v = static_cast<std::int16_t>(12000 * std::sin(2 * 3.14159265 * hz * i / rate));
    for (int ch = 0; ch < 2; ++ch) data.append(reinterpret_cast<const char*>(&v), 2);
  }
  // These copy the bytes as they lie in memory, which matches WAV's little-endian fields only on a
  // little-endian machine.
  auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size is the 36 header bytes after it plus the samples. A frame is 2 channels of 2
  // bytes, so 0.25 s is 11025 frames or 44100 bytes.
  return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(2) +
         u32(rate) + u32(rate * 4) + u16(4) + u16(16) + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("sounds/tone.wav", ToneWav(0.25, 440));
    content.Write("sounds/long.wav", ToneWav(3, 220));
  }
  // Root mean square of what the disk driver wrote while `play` ran.
  double PlayToDisk(const std::function<void(sdl::SdlSound&)>& play) {
    const auto out = content.path / "out.raw";
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", out.string());
    {
      sdl::SdlSound sound(content.path);
      EXPECT_TRUE(sound.HasDevice());
      play(sound);
      // Play returns while the tone is still sounding, so this waits longer than its 0.25 s. The
      // service is then destroyed before the file is read, so that the output is complete.
      SDL_Delay(500);
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_GT(bytes.size(), 4096u);
    double sum = 0;
    // The disk driver writes bare samples without a header; they are read here as 16-bit.
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    const std::size_t n = bytes.size() / 2;
    for (std::size_t i = 0; i < n; ++i) sum += double(samples[i]) * samples[i];
    return n ? std::sqrt(sum / n) : 0;
  }
  sdl_testing::EnvGuard env;
  testing_support::TempDir content;
};

TEST_F(SoundTest, PlaysAtItsVolumeAndMutingSilencesEverything) {
  const double loud = PlayToDisk([](sdl::SdlSound& s) { s.Play("tone", 1); });
  const double quiet = PlayToDisk([](sdl::SdlSound& s) { s.Play("tone", 0.25f); });
  EXPECT_GT(loud, 1000);
  // Both recordings hold the same tone and a similar stretch of silence, so the silence largely
  // cancels out in the ratio.
  EXPECT_NEAR(quiet / loud, 0.25, 0.05);
  EXPECT_EQ(PlayToDisk([](sdl::SdlSound& s) {
              s.SetMuted(true);
              s.Play("tone", 1);
            }),
            0);
  EXPECT_GT(PlayToDisk([](sdl::SdlSound& s) { s.Play("tone", 1); }), 1000) << "a new sound service starts unmuted";
}

TEST_F(SoundTest, StopEndsEveryInstanceOfThatNameOnly) {
  env.Set("SDL_AUDIODRIVER", "dummy");
  sdl::SdlSound sound(content.path);
  ASSERT_TRUE(sound.HasDevice());
  // At 3 s these keep playing through the checks below. Mix_Playing(-1) counts all channels, so
  // stopping both leaves 1 of 3.
  sound.Play("long", 1);
  sound.Play("long", 1);
  sound.Play("tone", 1);
  EXPECT_EQ(Mix_Playing(-1), 3);
  sound.Stop("long");
  EXPECT_EQ(Mix_Playing(-1), 1);
  sound.Stop("tone");
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, MissingFilesAndNoAudioDevicePlaySilently) {
  sdl_testing::LogCapture log;
  {
    env.Set("SDL_AUDIODRIVER", "dummy");
    sdl::SdlSound sound(content.path);
    sound.Play("nothing", 1);
    sound.Play("nothing", 1);
    // Joined to the sounds folder this would reach the real tone.wav, so silence here shows that
    // the name itself was refused.
    sound.Play("../sounds/tone", 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
  EXPECT_EQ(log.Count("sound \"nothing\""), 1);
  EXPECT_EQ(log.Count("not a path"), 1);

  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  sdl::SdlSound silent(content.path);
  EXPECT_FALSE(silent.HasDevice());
  // Without a device these calls must do nothing harmful, yet the mute setting is still
  // remembered.
  silent.Play("tone", 1);
  silent.Stop("tone");
  silent.SetMuted(true);
  EXPECT_TRUE(silent.Muted());
  EXPECT_EQ(log.Count("no sound"), 1);
}

}  // namespace
