#pragma once
#include "engine/core/game_object.h"
#include "game/frontend/title_manager.h"

namespace engine {
class TypeRegistry;
}

// Start: a new game. When a game was started before, it first asks in the
// reset dialog whether to wipe the progress.
class StartButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();

 protected:
  engine::Ref<TitleManager> titleManager;
};

// Continue: the game with the saved progress; never asks.
class ContinueButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();
};

// Yes of the reset dialog: wipes items and flags, then enters the game. The
// started mark, the sound switch and the cleared marks stay.
class ResetYesButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();
};

// No of the reset dialog: closes it; the title stays.
class ResetNoButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();

 protected:
  engine::Ref<TitleManager> titleManager;
};

class OptionsButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();

 protected:
  engine::Ref<TitleManager> titleManager;
};

// Closes the options dialog through the title's controller, or, with none
// set, deactivates `optionDialog` itself (an options dialog outside the
// title screen); with neither, does nothing.
class OptionsCloseButton final : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  void OnClicked();

 protected:
  engine::Ref<TitleManager> titleManager;
  engine::Ref<engine::GameObject> optionDialog;
};
