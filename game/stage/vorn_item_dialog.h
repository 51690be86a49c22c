#pragma once
#include <array>

#include "engine/core/routine.h"
#include "engine/ui/ui.h"
#include "game/inventory/item_dialog.h"

// The stage's item dialog: besides showing the zoomed item it offers an
// action for four items, each bound by the scene to the press of its button.
// The lemon is cut with the selected knife, the cut lemon goes into the
// shown cup of tea, the match is lit and the bag is opened; the dialog stays
// open on the new item.
//
// A combine button (the cut, the pour) is drawn faded while the item it
// needs is not selected in the bar, and still takes the tap that shows the
// refusal.
//
// The lighting plays its frames on the dialog's own picture while the game
// UI is hidden and locked. Meanwhile the dialog's own controls take no taps
// either (through the CanvasGroup of its object, added when the scene has
// none), and should the dialog be closed anyway, the UI is shown again.
class VornItemDialog : public ItemDialog {
 public:
  VornItemDialog() { WantUpdate(); }
  static void Register(engine::TypeRegistry& registry);

  // What an action makes: `shown` (the dialog's item) becomes `result`, with
  // `selected` selected in the bar when that is not None (and then used up).
  struct Recipe {
    ItemTypes selected;
    ItemTypes shown;
    ItemTypes result;
  };
  static constexpr Recipe kCutLemon{ItemTypes::Item008, ItemTypes::Item010, ItemTypes::Item012};
  static constexpr Recipe kPutLemon{ItemTypes::Item012, ItemTypes::Item013, ItemTypes::Item014};
  static constexpr Recipe kFireMatch{ItemTypes::None, ItemTypes::Item017, ItemTypes::Item018};
  static constexpr Recipe kOpenBag{ItemTypes::None, ItemTypes::Item025, ItemTypes::Item021};
  // Every action's, for the content check's account of what the stage gives.
  static constexpr std::array<Recipe, 4> kRecipes{kCutLemon, kPutLemon, kFireMatch, kOpenBag};

  // The base redraw, then each action button shown exactly for its item.
  void UpdateScreen() override;
  void CutLemon();
  void PutLemon();
  void FireMatch();
  void OpenBag();
  // Plays the frames on the item picture, then redraws. Runs on the dialog.
  engine::Routine animeItem(AnimeParameterList animeList);

 protected:
  void Awake() override;
  void OnDisable() override;
  // Follows the bar's selection, which may change while the dialog is open.
  void Update() override;

  engine::Ref<engine::GameObject> lemonButton;
  engine::Ref<engine::GameObject> teacupButton;
  engine::Ref<engine::GameObject> matchButton;
  AnimeParameterList fireAnimeList;
  engine::Ref<engine::GameObject> candyBagButton;

 private:
  // Nothing, and no sound, unless `selected` is selected in the bar and the
  // dialog shows `shown`.
  // `button` is the action's own: it shakes when the selected item does not fit.
  void Combine(ItemTypes selected, ItemTypes shown, const std::string& sound, ItemTypes result,
               const engine::Ref<engine::GameObject>& button);
  // The item becomes `to` when `from` is held; the dialog shows `to` either way.
  void Replace(ItemTypes from, ItemTypes to);
  static void DrawUsable(const engine::Ref<engine::GameObject>& button, bool usable);
  void BeginOwnAnimation();
  void EndOwnAnimation();

  engine::Ref<engine::CanvasGroup> controls;
  bool ownAnimationPlaying = false;
  bool controlsWereInteractable = true;
};
