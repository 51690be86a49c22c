/*
 * Turns the zoomed item into another through four actions. Those needing a second item go through
 * Combine, which swaps at once or refuses; the others go through Replace, after which the match
 * plays its frames in animeItem. Each successful action sets ItemType before UpdateScreen runs,
 * because the buttons are chosen from it.
 */
#include "game/stage/vorn_item_dialog.h"

#include "engine/data/type_registry.h"
#include "engine/tween/tap_effects.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/game_manager.h"
#include "game/state/sounds.h"

void VornItemDialog::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  registry.Add<VornItemDialog>("VornItemDialog", "ItemDialog")
      .Field("lemonButton", &VornItemDialog::lemonButton, FieldFlag::Required)
      .Field("teacupButton", &VornItemDialog::teacupButton, FieldFlag::Required)
      .Field("matchButton", &VornItemDialog::matchButton, FieldFlag::Required)
      .Field("fireAnimeList", &VornItemDialog::fireAnimeList)
      .Field("candyBagButton", &VornItemDialog::candyBagButton, FieldFlag::Required)
      .Method("CutLemon", &VornItemDialog::CutLemon)
      .Method("PutLemon", &VornItemDialog::PutLemon)
      .Method("FireMatch", &VornItemDialog::FireMatch)
      .Method("OpenBag", &VornItemDialog::OpenBag);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void VornItemDialog::Awake() {
  ItemDialog::Awake();
  engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
  controls = group;
}

void VornItemDialog::UpdateScreen() {
  ItemDialog::UpdateScreen();
  // No recipe's result is another recipe's shown item, so every action ends with all four buttons
  // hidden: the cut turns Item010 into Item012, which matches no line here.
  SetShown(lemonButton, ItemType == kCutLemon.shown);
  SetShown(teacupButton, ItemType == kPutLemon.shown);
  SetShown(matchButton, ItemType == kFireMatch.shown);
  SetShown(candyBagButton, ItemType == kOpenBag.shown);
}

void VornItemDialog::Update() {
  // The two items compared below must stay those of kCutLemon.selected and kPutLemon.selected,
  // which Combine tests; otherwise a button drawn as usable would still refuse.
  const ItemTypes selected = ItemManager::Instance()->GetSelectedItem();
  DrawUsable(lemonButton, selected == ItemTypes::Item008);
  DrawUsable(teacupButton, selected == ItemTypes::Item012);
}

// Through a CanvasGroup of its own, so that a flash of the button's picture
// keeps its colours.
void VornItemDialog::DrawUsable(const engine::Ref<engine::GameObject>& button, bool usable) {
  static constexpr float kFaded = 0.4f;
  engine::GameObject* b = button.Get();
  if (!b || !b->ActiveSelf()) return;
  engine::CanvasGroup* group = b->GetComponent<engine::CanvasGroup>();
  if (!group) group = b->AddComponent<engine::CanvasGroup>();
  group->alpha = usable ? 1.0f : kFaded;
}

void VornItemDialog::CutLemon() {
  Combine(kCutLemon.selected, kCutLemon.shown, "sickle", kCutLemon.result, lemonButton);
}

void VornItemDialog::PutLemon() {
  Combine(kPutLemon.selected, kPutLemon.shown, "water", kPutLemon.result, teacupButton);
}

// Its sounds are those of the frames.
void VornItemDialog::FireMatch() {
  // The swap comes before the frames, so closing the dialog halfway does not lose the lit match.
  Replace(kFireMatch.shown, kFireMatch.result);
  StartRoutine(animeItem(fireAnimeList));
}

void VornItemDialog::OpenBag() {
  RestartSound("item");
  Replace(kOpenBag.shown, kOpenBag.result);
  UpdateScreen();
}

// The list is taken by value, so the routine holds its own copy across the wait.
engine::Routine VornItemDialog::animeItem(AnimeParameterList animeList) {
  // An empty list leaves the UI alone, so there is nothing to guard.
  const bool plays = !animeList.empty();
  if (plays) BeginOwnAnimation();
  co_await GameManager::Instance()->DoAnime(itemImage, animeList);
  if (plays) EndOwnAnimation();
  UpdateScreen();
}

// Deactivation has already ended the routine; the UI it hid would stay
// hidden and locked for good.
void VornItemDialog::OnDisable() {
  ItemDialog::OnDisable();
  // A finished animation has already cleared this mark in animeItem, so one cut short is what gets
  // past here.
  if (!ownAnimationPlaying) return;
  EndOwnAnimation();
  if (GameManager::Exists()) GameManager::Instance()->ShowUI();
}

void VornItemDialog::Combine(ItemTypes selected, ItemTypes shown, const std::string& sound, ItemTypes result,
                             const engine::Ref<engine::GameObject>& button) {
  ItemManager& items = *ItemManager::Instance();
  // Tested before anything changes, so a refusal leaves the inventory and the shown item as they
  // were.
  if (items.GetSelectedItem() != selected || ItemType != shown) {
    if (engine::GameObject* b = button.Get()) engine::TapEffects::Of(*b).Wrong();
    items.RefuseSelectedItem();
    return;
  }
  RestartSound(sound);
  // Both ingredients go before the result comes: with all six slots full, two are freed before one
  // is needed.
  items.RemoveItem(selected);
  items.RemoveItem(shown);
  items.AddItem(result);
  ItemType = result;
  UpdateScreen();
}

// An action run again once its item is gone would otherwise hand back the
// new item after it was used up.
void VornItemDialog::Replace(ItemTypes from, ItemTypes to) {
  ItemManager& items = *ItemManager::Instance();
  // For the match, Item017 is exchanged for Item018; a second run finds Item017 gone and adds
  // nothing.
  if (items.HaveItem(from)) {
    items.RemoveItem(from);
    items.AddItem(to);
  }
  ItemType = to;
}

void VornItemDialog::BeginOwnAnimation() {
  // A second start must not reach the saving below: it would record the locked state as the former
  // one, and EndOwnAnimation would then leave the controls locked.
  if (ownAnimationPlaying) return;
  ownAnimationPlaying = true;
  if (engine::CanvasGroup* group = controls.Get()) {
    controlsWereInteractable = group->interactable;
    group->interactable = false;
  }
}

void VornItemDialog::EndOwnAnimation() {
  ownAnimationPlaying = false;
  // Puts back the saved value instead of plain true, so controls that were off before the
  // animation stay off.
  if (engine::CanvasGroup* group = controls.Get()) group->interactable = controlsWereInteractable;
}
