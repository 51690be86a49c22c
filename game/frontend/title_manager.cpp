/*
 * Drives two dialog objects by switching them active or inactive, and works with the fader when
 * one exists. Awake asks it to catch taps, enabling closes both dialogs, and Start asks for the
 * fade-in.
 */
#include "game/frontend/title_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/screen_fader.h"

void TitleManager::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  // Both dialogs are Required, since the show and hide methods use them without a null test.
  registry.Add<TitleManager>("TitleManager")
      .Field("resetDialog", &TitleManager::resetDialog, FieldFlag::Required)
      .Field("optionDialog", &TitleManager::optionDialog, FieldFlag::Required)
      .Method("ShowDialog", &TitleManager::ShowDialog)
      .Method("HideDialog", &TitleManager::HideDialog)
      .Method("ShowOptionDialog", &TitleManager::ShowOptionDialog)
      .Method("HideOptionDialog", &TitleManager::HideOptionDialog);
}

void TitleManager::Awake() {
  if (ScreenFader::Exists()) ScreenFader::Instance()->CatchTaps();
}

void TitleManager::OnEnable() {
  // Closing belongs here because Start runs once, while this runs on every enabling.
  HideDialog();
  HideOptionDialog();
}

void TitleManager::Start() {
  if (ScreenFader::Exists()) ScreenFader::Instance()->FadeIn();
}

void TitleManager::ShowDialog() { resetDialog->SetActive(true); }
void TitleManager::HideDialog() { resetDialog->SetActive(false); }
void TitleManager::ShowOptionDialog() { optionDialog->SetActive(true); }
void TitleManager::HideOptionDialog() { optionDialog->SetActive(false); }
