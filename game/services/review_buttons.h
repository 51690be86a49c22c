#pragma once
#include "engine/core/game_object.h"

namespace engine {
class TypeRegistry;
}

// Opens the review dialog of the game screen.
class ReviewButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void Clicked();
};

// Yes of the review dialog: opens the store page; the dialog stays open.
class ReviewYesButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void Clicked();
};

// No of the review dialog: closes it.
class ReviewNoButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void Clicked();
};
