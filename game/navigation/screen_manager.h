#pragma once
#include "engine/core/game_object.h"
#include "game/state/scene_singleton.h"

namespace engine {
class TypeRegistry;
}

// Switches the game scene between its title screen and its game screen, and
// prepares the game screen every time it is entered.
class ScreenManager : public SceneSingleton<ScreenManager> {
 public:
  ScreenManager() { WantUpdate(); }
  static void Register(engine::TypeRegistry& registry);

  void ShowTitle();
  // Hides the title, shows the game screen, sets the dial reset marks again,
  // rebuilds the inventory bar from the stored slots, unlocks the input groups
  // (an animation cut short when the game screen was left kept them locked),
  // then moves to the initial view and makes the arrows and hint button usable.
  void ShowGame();

  // Where the back key's interstitial reports back: shows the title.
  void onComplete();

  engine::GameObject* TitleScreen() const { return titleScreen.Get(); }
  engine::GameObject* GameScreen() const { return gameScreen.Get(); }

 protected:
  void Awake() override;
  // The scene starts on the title screen, once every object has woken,
  // unless a tap in the first frame (taps come before the start steps)
  // already entered the game.
  void Start() override;
  // The back key, on Android and in the desktop development environment on
  // Windows only, whatever lock or dialog is in force: on the title it ends
  // the program; on the game screen it leaves through an interstitial.
  void Update() override;

  engine::Ref<engine::GameObject> titleScreen;
  engine::Ref<engine::GameObject> gameScreen;

 private:
  bool screenChosen = false;
};
