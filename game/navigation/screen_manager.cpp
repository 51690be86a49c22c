/*
 * Holds the scene on one of two screens and maps the back key to leaving the one shown. ShowTitle
 * and ShowGame do the switching, and both set screenChosen so that the default in Start cannot
 * override an earlier choice. From the game screen the back key goes through AdmobManager, whose
 * completion reaches ShowTitle by way of onComplete.
 */
#include "game/navigation/screen_manager.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/platform/platform.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/game_manager.h"
#include "game/navigation/room_manager.h"
#include "game/services/admob_manager.h"
#include "game/state/data_manager.h"

void ScreenManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ScreenManager>("ScreenManager")
      .Field("titleScreen", &ScreenManager::titleScreen)
      .Field("gameScreen", &ScreenManager::gameScreen)
      .Method("ShowTitle", &ScreenManager::ShowTitle)
      .Method("ShowGame", &ScreenManager::ShowGame);
}

void ScreenManager::Awake() {
  dontDestroyObject = false;
  SceneSingleton::Awake();
}

void ScreenManager::Start() {
  if (!screenChosen) ShowTitle();
}

namespace {
bool HandlesBackKey(engine::PlatformKind kind) {
#ifdef _WIN32
  if (kind == engine::PlatformKind::Desktop) return true;
#endif
  return kind == engine::PlatformKind::Android;
}
}  // namespace

void ScreenManager::Update() {
  engine::Runtime& runtime = engine::Runtime::Current();
  if (!HandlesBackKey(runtime.GetPlatform().Kind()) || !runtime.GetInput().BackKeyDown()) return;
  // The title is tested first and returns, so it wins if both screens are active.
  if (engine::GameObject* title = titleScreen.Get(); title && title->ActiveInHierarchy()) {
    runtime.GetPlatform().Quit();
    return;
  }
  if (engine::GameObject* game = gameScreen.Get(); game && game->ActiveInHierarchy())
    AdmobManager::Instance()->ShowInterstitial(OnCompleteInterstitial::Bind(this, &ScreenManager::onComplete));
}

void ScreenManager::onComplete() { ShowTitle(); }

void ScreenManager::ShowTitle() {
  screenChosen = true;
  if (engine::GameObject* title = titleScreen.Get()) title->SetActive(true);
  if (engine::GameObject* game = gameScreen.Get()) game->SetActive(false);
  // The view is dropped along with the screen, so the next ShowGame starts without a current view.
  RoomManager::Instance()->MoveTitle();
}

void ScreenManager::ShowGame() {
  screenChosen = true;
  if (engine::GameObject* title = titleScreen.Get()) title->SetActive(false);
  if (engine::GameObject* game = gameScreen.Get()) game->SetActive(true);
  DataManager::Instance()->ResetInput();
  ItemManager::Instance()->ResetItemButtons();
  // A frame animation cut short by leaving the game screen never unlocked the
  // input groups. Unlocking before the move keeps the lock of an animation
  // that the initial view starts when it is shown.
  GameManager::Instance()->ShowUI();
  RoomManager& rooms = *RoomManager::Instance();
  rooms.MoveRoom(rooms.InitialRoom());
  // Leaving by the back key with the item dialog open skips HideItemDialog, so the arrows and the
  // hint button may still be disabled at this point.
  rooms.EnableUIButton();
}
