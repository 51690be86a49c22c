/*
 * Handles the title screen's buttons, each a small component whose OnClicked is registered by
 * name. Presses go to three places: TitleManager for the dialogs, DataManager for saved progress
 * and ScreenManager to show the game. Where a press both changes saved data and shows the game,
 * the data comes first.
 */
#include "game/frontend/title_buttons.h"

#include "engine/data/type_registry.h"
#include "game/navigation/screen_manager.h"
#include "game/state/data_manager.h"

void StartButton::Register(engine::TypeRegistry& registry) {
  // Required, because OnClicked uses the reference without a null test.
  registry.Add<StartButton>("StartButton")
      .Field("titleManager", &StartButton::titleManager, engine::FieldFlag::Required)
      .Method("OnClicked", &StartButton::OnClicked);
}

void StartButton::OnClicked() {
  DataManager& data = *DataManager::Instance();
  // With the mark still false, the press stores true and enters the game; the next press then
  // finds true and opens the dialog instead.
  if (data.LoadGameStarted()) {
    titleManager->ShowDialog();
    return;
  }
  data.SaveGameStarted(true);
  ScreenManager::Instance()->ShowGame();
}

void ContinueButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ContinueButton>("ContinueButton").Method("OnClicked", &ContinueButton::OnClicked);
}

void ContinueButton::OnClicked() { ScreenManager::Instance()->ShowGame(); }

void ResetYesButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ResetYesButton>("ResetYesButton").Method("OnClicked", &ResetYesButton::OnClicked);
}

void ResetYesButton::OnClicked() {
  // The wipe comes before the switch, because the item bar is rebuilt from the store when the game
  // screen is entered.
  DataManager::Instance()->ResetData();
  ScreenManager::Instance()->ShowGame();
}

void ResetNoButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ResetNoButton>("ResetNoButton")
      .Field("titleManager", &ResetNoButton::titleManager, engine::FieldFlag::Required)
      .Method("OnClicked", &ResetNoButton::OnClicked);
}

void ResetNoButton::OnClicked() { titleManager->HideDialog(); }

void OptionsButton::Register(engine::TypeRegistry& registry) {
  registry.Add<OptionsButton>("OptionsButton")
      .Field("titleManager", &OptionsButton::titleManager, engine::FieldFlag::Required)
      .Method("OnClicked", &OptionsButton::OnClicked);
}

void OptionsButton::OnClicked() { titleManager->ShowOptionDialog(); }

void OptionsCloseButton::Register(engine::TypeRegistry& registry) {
  // Neither reference is Required here, since OnClicked tests both.
  registry.Add<OptionsCloseButton>("OptionsCloseButton")
      .Field("titleManager", &OptionsCloseButton::titleManager)
      .Field("optionDialog", &OptionsCloseButton::optionDialog)
      .Method("OnClicked", &OptionsCloseButton::OnClicked);
}

void OptionsCloseButton::OnClicked() {
  // The controller wins when both references are set; this button's own optionDialog is then left
  // unused.
  if (TitleManager* title = titleManager.Get()) {
    title->HideOptionDialog();
    return;
  }
  if (engine::GameObject* dialog = optionDialog.Get()) dialog->SetActive(false);
}
