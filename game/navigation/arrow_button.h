#pragma once
#include <array>
#include <span>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/data/enum_traits.h"

namespace engine {
class TypeRegistry;
}

// One of the left, right and down arrows of the game screen. RoomManager
// shows or hides its object; SetEnabled only changes whether it can be tapped.
class ArrowButton final : public engine::Component {
 public:
  enum class Directions { Left = 0, Right = 1, Down = 2 };

  static void Register(engine::TypeRegistry& registry);

  void OnClicked();
  void SetEnabled(bool enabled);
  Directions Direction() const { return arrowDirection; }

 protected:
  Directions arrowDirection = Directions::Left;
};

template <>
struct engine::EnumTraits<ArrowButton::Directions> {
  static constexpr std::string_view name = "Directions";
  static std::span<const EnumEntry<ArrowButton::Directions>> Entries() {
    static constexpr std::array<EnumEntry<ArrowButton::Directions>, 3> entries{{
        {ArrowButton::Directions::Left, "Left"},
        {ArrowButton::Directions::Right, "Right"},
        {ArrowButton::Directions::Down, "Down"},
    }};
    return entries;
  }
};
