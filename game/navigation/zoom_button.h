#pragma once
#include "engine/core/game_object.h"
#include "game/navigation/room.h"

namespace engine {
class TypeRegistry;
}

// A tappable spot of a view that jumps to another view (a close-up).
class ZoomButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  Room* DestinationRoom() const { return destinationRoom.Get(); }

 protected:
  engine::Ref<Room> destinationRoom;
};
