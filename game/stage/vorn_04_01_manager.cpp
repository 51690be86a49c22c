/*
 * Stores true under the stage title and then shows the clear dialog when the animation ends; the
 * inherited OnAnimeEnd is not called, so none of its steps run.
 */
#include "game/stage/vorn_04_01_manager.h"

#include "engine/data/type_registry.h"
#include "game/frontend/stage_select_button.h"
#include "game/state/easy_save_manager.h"

void Vorn_04_01_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_04_01_Manager>("Vorn_04_01_Manager", "MoveAfterLogicRoomManager")
      .Field("clearDialog", &Vorn_04_01_Manager::clearDialog, engine::FieldFlag::Required);
}

void Vorn_04_01_Manager::OnAnimeEnd() {
  EasySaveManager::Save(STAGE_TITLE, true, StageSelectButton::COLLECTION_FILE);
  SetShown(clearDialog, true);
}
