/*
 * Shows a stage's saved cleared mark and opens its scene on a press. The press either loads at
 * once or prepares the scene, fades out and loads from the fade's callback; both routes end in
 * OnEndCallback.
 */
#include "game/frontend/stage_select_button.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "game/navigation/screen_fader.h"
#include "game/state/easy_save_manager.h"

void StageSelectButton::Register(engine::TypeRegistry& registry) {
  registry.Add<StageSelectButton>("StageSelectButton")
      .Field("sceneIndex", &StageSelectButton::sceneIndex)
      .Field("titleText", &StageSelectButton::titleText)
      .Field("checkOnSprite", &StageSelectButton::checkOnSprite)
      .Field("checkOffSprite", &StageSelectButton::checkOffSprite)
      .Field("clearImage", &StageSelectButton::clearImage)
      .Method("OnClicked", &StageSelectButton::OnClicked);
}

void StageSelectButton::Start() {
  // The rest of this method still runs after the object is deactivated, so the mark is set all the
  // same.
  gameObject().SetActive(false);
  const engine::Text* title = titleText.Get();
  if (!title) return;
  const bool cleared = EasySaveManager::Load(title->text, COLLECTION_FILE, false);
  if (engine::Image* mark = clearImage.Get()) mark->sprite = cleared ? checkOnSprite : checkOffSprite;
}

void StageSelectButton::OnClicked() {
  if (!ScreenFader::Exists()) {
    OnEndCallback();
    return;
  }
  // Built while the screen fades out, the scene's switch is only a swap.
  engine::Runtime::Current().PrepareScene(sceneIndex);
  // The callback may run after this button is gone, so it holds a Ref and loads nothing once Get
  // returns null.
  engine::Ref<StageSelectButton> self(this);
  ScreenFader::Instance()->FadeOut([self] {
    if (StageSelectButton* button = self.Get()) button->OnEndCallback();
  });
}

void StageSelectButton::OnEndCallback() { engine::Runtime::Current().LoadScene(sceneIndex); }
