#pragma once
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// A node of the view graph, on each view's scene object. Links are one-way;
// an empty link means no way in that direction. The object's name is the
// view's name.
class Room final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  Room* LeftRoom() const { return leftRoom.Get(); }
  Room* DownRoom() const { return downRoom.Get(); }
  Room* RightRoom() const { return rightRoom.Get(); }

 protected:
  engine::Ref<Room> leftRoom;
  engine::Ref<Room> downRoom;
  engine::Ref<Room> rightRoom;
};
