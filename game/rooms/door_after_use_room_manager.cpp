/*
 * Adds a way through the door to the item-use view. Open replays the animation held in useParam,
 * and OnAnimeEnd moves to the destination room without calling the parent's version, so every
 * animation finished on this view leads through the door.
 */
#include "game/rooms/door_after_use_room_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/room.h"

void DoorAfterUseRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<DoorAfterUseRoomManager>("DoorAfterUseRoomManager", "UseRoomManager")
      .Field("openButton", &DoorAfterUseRoomManager::openButton)
      .Field("destinationRoom", &DoorAfterUseRoomManager::destinationRoom);
}

void DoorAfterUseRoomManager::OnEnable() {
  UseRoomManager::OnEnable();
  AddClickHandler(openButton, EventButton::ClickHandler::Bind(this, &DoorAfterUseRoomManager::Open));
}

void DoorAfterUseRoomManager::OnAnimeEnd() { MoveTo(destinationRoom); }

void DoorAfterUseRoomManager::Open(EventButton& eventButton) {
  PlayClickSound(eventButton);
  StartAnimation(useParam.AnimeParamList);
}
