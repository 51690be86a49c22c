/*
 * Sends a tap to RoomManager as a move to this button's own destination, independent of the arrow
 * links; without a destination the tap does nothing.
 */
#include "game/navigation/zoom_button.h"

#include "engine/data/type_registry.h"
#include "game/navigation/room_manager.h"

void ZoomButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ZoomButton>("ZoomButton")
      .Field("destinationRoom", &ZoomButton::destinationRoom, engine::FieldFlag::Required)
      .Method("OnClicked", &ZoomButton::OnClicked);
}

void ZoomButton::OnClicked() {
  if (Room* destination = destinationRoom.Get()) RoomManager::Instance()->MoveRoom(destination);
}
