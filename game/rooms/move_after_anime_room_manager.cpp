/*
 * Leads from a tap through an animation to another room. Move only plays the sound and starts the
 * routine; hiding the button and changing rooms are left to the two animation hooks.
 */
#include "game/rooms/move_after_anime_room_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/room.h"

void MoveAfterAnimeRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<MoveAfterAnimeRoomManager>("MoveAfterAnimeRoomManager", "BaseRoomManager")
      .Field("defaultImage", &MoveAfterAnimeRoomManager::defaultImage)
      .Field("moveButton", &MoveAfterAnimeRoomManager::moveButton)
      .Field("destinationRoom", &MoveAfterAnimeRoomManager::destinationRoom)
      .Field("animeParam", &MoveAfterAnimeRoomManager::animeParam);
}

void MoveAfterAnimeRoomManager::OnEnable() {
  AddClickHandler(moveButton, EventButton::ClickHandler::Bind(this, &MoveAfterAnimeRoomManager::Move));
  UpdateScreen();
}

void MoveAfterAnimeRoomManager::UpdateScreen() {
  SetViewSprite(defaultImage);
  // Undoes the hiding done by OnAnimeStart, so the button is there again when the view is next
  // entered.
  SetShown(moveButton, true);
}

// Runs before the first frame, which keeps further taps on the button from starting the animation
// again.
void MoveAfterAnimeRoomManager::OnAnimeStart() { SetShown(moveButton, false); }

void MoveAfterAnimeRoomManager::OnAnimeEnd() { MoveTo(destinationRoom); }

void MoveAfterAnimeRoomManager::Move(EventButton& eventButton) {
  PlayClickSound(eventButton);
  StartAnimation(animeParam);
}
