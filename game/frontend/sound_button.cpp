/*
 * Keeps one saved bool, the button's picture and the engine's mute in step. Awake finds the Image,
 * Start applies the saved value, and a press flips, saves and applies it. The bool is true when
 * sound is off.
 */
#include "game/frontend/sound_button.h"

#include "engine/audio/sound.h"
#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void SoundButton::Register(engine::TypeRegistry& registry) {
  registry.Add<SoundButton>("SoundButton")
      .Field("enableSprite", &SoundButton::enableSprite)
      .Field("disableSprite", &SoundButton::disableSprite)
      .Method("OnClicked", &SoundButton::OnClicked);
}

void SoundButton::Awake() { buttonImage = gameObject().GetComponent<engine::Image>(); }

void SoundButton::Start() { changeSoundSettings(DataManager::Instance()->LoadSoundSetting()); }

void SoundButton::OnClicked() {
  DataManager& data = *DataManager::Instance();
  const bool isSoundOff = !data.LoadSoundSetting();
  data.SaveSoundSetting(isSoundOff);
  changeSoundSettings(isSoundOff);
}

void SoundButton::changeSoundSettings(bool isSoundOff) {
  // Without an Image the picture is skipped, yet the mute below still applies.
  if (engine::Image* image = buttonImage.Get()) image->sprite = isSoundOff ? disableSprite : enableSprite;
  engine::Runtime::Current().GetSound().SetMuted(isSoundOff);
}
