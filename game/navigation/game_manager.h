#pragma once
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/state/scene_singleton.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// The game screen's overlays and its input lock. A frame animation hides the
// controls and makes the three input groups ignore taps until it ends. The
// lock is not counted: the first animation to end unlocks.
class GameManager final : public SceneSingleton<GameManager> {
 public:
  static void Register(engine::TypeRegistry& registry);

  void ShowHintDialog();
  void HideHintDialog();
  // Sets the dialog's item, hides and shows it (so it redraws on every call),
  // then makes the arrows and the hint button unusable; the bar stays usable.
  void ShowItemDialog(ItemTypes itemType);
  void HideItemDialog();
  void ShowReviewDialog();
  void HideReviewDialog();
  void ShowUI();
  void HideUI();
  // A routine for the caller to run on its own object: hides the UI, plays
  // each frame (sound, picture, wait), then shows the UI. An empty list plays
  // nothing and leaves the UI alone. When the caller's object goes inactive
  // the routine stops where it is and the UI stays hidden.
  engine::Routine DoAnime(engine::Ref<engine::Image> image, AnimeParameterList animeList);

  // True while the three input groups ignore taps.
  bool IsLocked() const;

  engine::GameObject* GameScreen() const { return gameScreen.Get(); }
  engine::GameObject* UIScreen() const { return uiScreen.Get(); }
  engine::GameObject* ItemDialogObject() const { return itemDialog.Get(); }
  engine::GameObject* HintDialog() const { return hintDialog.Get(); }
  engine::GameObject* ClearDialog() const { return clearDialog.Get(); }
  engine::GameObject* ReviewDialog() const { return reviewDialog.Get(); }
  engine::CanvasGroup* GameGroup() const { return gameGroup.Get(); }
  engine::CanvasGroup* UIGroup() const { return uiGroup.Get(); }
  engine::CanvasGroup* ItemGroup() const { return itemGroup.Get(); }

 protected:
  void Awake() override;
  void OnEnable() override;

  engine::Ref<engine::GameObject> gameScreen;
  engine::Ref<engine::GameObject> uiScreen;
  engine::Ref<engine::CanvasGroup> gameGroup;
  engine::Ref<engine::CanvasGroup> uiGroup;
  engine::Ref<engine::CanvasGroup> itemGroup;
  engine::Ref<engine::GameObject> itemDialog;
  engine::Ref<engine::GameObject> hintDialog;
  engine::Ref<engine::GameObject> clearDialog;
  engine::Ref<engine::GameObject> reviewDialog;

 private:
  void SetGroupsInteractable(bool interactable);
};
