/*
 * Publishes a view's three link fields to the type registry by name.
 */
#include "game/navigation/room.h"

#include "engine/data/type_registry.h"

void Room::Register(engine::TypeRegistry& registry) {
  registry.Add<Room>("Room")
      .Field("leftRoom", &Room::leftRoom)
      .Field("downRoom", &Room::downRoom)
      .Field("rightRoom", &Room::rightRoom);
}
