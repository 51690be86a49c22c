#pragma once
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// A tappable spot of a view. The spot itself plays nothing: the view whose
// handler is registered decides whether the tap has an effect and plays
// ClickSound only then.
class EventButton : public engine::Component {
 public:
  using ClickHandler = engine::Event<EventButton&>::Handler;

  static void Register(engine::TypeRegistry& registry);

  // Wired to the spot's UI button in the scene.
  void OnClicked();
  const std::string& ClickSound() const { return clickSound; }

  engine::Event<EventButton&> Clicked;

 protected:
  std::string clickSound;
};
