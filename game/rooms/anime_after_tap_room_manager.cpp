/*
 * Shows a fixed sprite and, on a tap, plays the click sound and starts the animation through the
 * base class. When the frames are over, the inherited OnAnimeEnd redraws the view, which puts
 * defaultSprite back in place of the last frame.
 */
#include "game/rooms/anime_after_tap_room_manager.h"

#include "engine/data/type_registry.h"

void AnimeAfterTapRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<AnimeAfterTapRoomManager>("AnimeAfterTapRoomManager", "BaseRoomManager")
      .Field("defaultSprite", &AnimeAfterTapRoomManager::defaultSprite)
      .Field("animeButton", &AnimeAfterTapRoomManager::animeButton)
      .Field("animeParam", &AnimeAfterTapRoomManager::animeParam);
}

void AnimeAfterTapRoomManager::OnEnable() {
  UpdateScreen();
  AddClickHandler(animeButton, EventButton::ClickHandler::Bind(this, &AnimeAfterTapRoomManager::TapAnime));
}

void AnimeAfterTapRoomManager::UpdateScreen() { SetViewSprite(defaultSprite); }

void AnimeAfterTapRoomManager::TapAnime(EventButton& eventButton) {
  PlayClickSound(eventButton);
  StartAnimation(animeParam);
}
