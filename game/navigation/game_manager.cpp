/*
 * Switches the game screen's overlays on and off and locks its input while a frame animation
 * plays. The item dialog also reaches into other managers: opening it disables the arrows and hint
 * button through RoomManager, and closing it enables them again and resets ItemManager's status.
 * DoAnime brackets its frames with HideUI and ShowUI, which change the UI object and the input
 * groups together. IsLocked reads the lock back from the groups themselves, so there is no
 * separate flag to keep in step.
 */
#include "game/navigation/game_manager.h"

#include "engine/data/type_registry.h"
#include "game/inventory/item_dialog.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/room_manager.h"
#include "game/state/sounds.h"

void GameManager::Register(engine::TypeRegistry& registry) {
  registry.Add<GameManager>("GameManager")
      .Field("gameScreen", &GameManager::gameScreen)
      .Field("uiScreen", &GameManager::uiScreen)
      .Field("gameGroup", &GameManager::gameGroup)
      .Field("uiGroup", &GameManager::uiGroup)
      .Field("itemGroup", &GameManager::itemGroup)
      .Field("itemDialog", &GameManager::itemDialog)
      .Field("hintDialog", &GameManager::hintDialog)
      .Field("clearDialog", &GameManager::clearDialog)
      .Field("reviewDialog", &GameManager::reviewDialog)
      .Method("ShowHintDialog", &GameManager::ShowHintDialog)
      .Method("HideHintDialog", &GameManager::HideHintDialog)
      .Method("ShowItemDialog", &GameManager::ShowItemDialog)
      .Method("HideItemDialog", &GameManager::HideItemDialog)
      .Method("ShowReviewDialog", &GameManager::ShowReviewDialog)
      .Method("HideReviewDialog", &GameManager::HideReviewDialog);
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
void SetInteractable(const engine::Ref<engine::CanvasGroup>& group, bool interactable) {
  if (engine::CanvasGroup* g = group.Get()) g->interactable = interactable;
}
}  // namespace

void GameManager::Awake() {
  // Set ahead of the base step, so the value is already in place when that step runs.
  dontDestroyObject = false;
  SceneSingleton::Awake();
}

// The interactivity of the groups is left alone here: ScreenManager restores
// it when the game screen is entered.
void GameManager::OnEnable() {
  SetShown(gameScreen, true);
  SetShown(uiScreen, true);
  // A dialog left open when this object was last disabled starts closed again.
  SetShown(itemDialog, false);
  SetShown(hintDialog, false);
  SetShown(clearDialog, false);
  SetShown(reviewDialog, false);
}

void GameManager::ShowHintDialog() { SetShown(hintDialog, true); }

void GameManager::HideHintDialog() { SetShown(hintDialog, false); }

void GameManager::ShowReviewDialog() { SetShown(reviewDialog, true); }

void GameManager::HideReviewDialog() { SetShown(reviewDialog, false); }

void GameManager::ShowItemDialog(ItemTypes itemType) {
  if (engine::GameObject* dialog = itemDialog.Get()) {
    // The item is stored before the dialog is activated, so code run by the activation already
    // sees the new item.
    if (auto* controller = dialog->GetComponent<ItemDialog>()) controller->ItemType = itemType;
    dialog->SetActive(false);
    dialog->SetActive(true);
  }
  // Stays in force until EnableUIButton is called, which HideItemDialog does.
  RoomManager::Instance()->DisableUIButton();
}

void GameManager::HideItemDialog() {
  SetShown(itemDialog, false);
  ItemManager::Instance()->ResetItemStatus();
  RoomManager::Instance()->EnableUIButton();
}

void GameManager::ShowUI() {
  SetShown(uiScreen, true);
  SetGroupsInteractable(true);
}

void GameManager::HideUI() {
  SetShown(uiScreen, false);
  SetGroupsInteractable(false);
}

// The three groups change together, which is why IsLocked may take a single one as the answer.
void GameManager::SetGroupsInteractable(bool interactable) {
  SetInteractable(gameGroup, interactable);
  SetInteractable(uiGroup, interactable);
  SetInteractable(itemGroup, interactable);
}

// One group that ignores input is enough for true, and a missing group is skipped; with all three
// missing the answer is false.
bool GameManager::IsLocked() const {
  for (const auto* group : {&gameGroup, &uiGroup, &itemGroup})
    if (const engine::CanvasGroup* g = group->Get(); g && !g->interactable) return true;
  return false;
}

// `this` is not kept across a wait: the routine belongs to the caller's
// object, and this controller may be gone by the time a frame ends.
engine::Routine GameManager::DoAnime(engine::Ref<engine::Image> image, AnimeParameterList animeList) {
  if (animeList.empty()) co_return;
  // A local of the coroutine, so it lasts across the waits and is let go when the routine ends or
  // its frame is destroyed midway.
  const engine::Runtime::EveryFrameHold moving(engine::Runtime::Current());
  engine::Ref<GameManager> self(this);
  if (GameManager* manager = self.Get()) manager->HideUI();
  for (const AnimeParameter& frame : animeList) {
    if (!frame.Sound.empty()) RestartSound(frame.Sound);
    // Looked up again for each frame, because the image may be gone after a wait; the sounds and
    // the timing then go on without it.
    if (engine::Image* target = image.Get()) target->sprite = frame.AnimeSprite;
    co_await engine::WaitForSeconds{frame.Duration};
  }
  // Reached once the durations have added up: frames of 0.5 and 0.25 seconds bring the UI back
  // after about 0.75 seconds.
  if (GameManager* manager = self.Get()) manager->ShowUI();
}
