#pragma once
#include <string>

namespace engine {

// A picture, named by its asset id under content/ ("art/room/01_01.svg").
// An empty id is no picture. Two sprites are the same picture when their ids are.
struct Sprite {
  std::string id;
  bool Empty() const { return id.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
