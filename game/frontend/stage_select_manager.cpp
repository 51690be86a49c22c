/*
 * Asks the fader for a fade-in when the component starts, and does nothing without a fader.
 */
#include "game/frontend/stage_select_manager.h"

#include "engine/data/type_registry.h"
#include "game/navigation/screen_fader.h"

void StageSelectManager::Register(engine::TypeRegistry& registry) {
  registry.Add<StageSelectManager>("StageSelectManager");
}

void StageSelectManager::Start() {
  if (ScreenFader::Exists()) ScreenFader::Instance()->FadeIn();
}
