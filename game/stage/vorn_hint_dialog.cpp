#include "game/stage/vorn_hint_dialog.h"

#include "engine/data/type_registry.h"
#include "game/stage/stage_hint_rows.h"
#include "game/state/data_manager.h"

void VornHintDialog::Register(engine::TypeRegistry& registry) {
  registry.Add<VornHintDialog>("VornHintDialog", "HintDialog");
}

void VornHintDialog::showHintMessage() {
  const StageHintRow& row = SelectHintRow(*DataManager::Instance());
  showText(row.jHint, row.eHint, row.jAnswer, row.eAnswer);
}
