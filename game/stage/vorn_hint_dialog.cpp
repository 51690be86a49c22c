#include "game/stage/vorn_hint_dialog.h"

#include "engine/data/type_registry.h"
#include "game/stage/stage_hint_rows.h"
#include "game/state/data_manager.h"

void VornHintDialog::Register(engine::TypeRegistry& registry) {
  registry.Add<VornHintDialog>("VornHintDialog", "HintDialog");
}

void VornHintDialog::showHintMessage() {
  const DataManager& data = *DataManager::Instance();
  for (const StageHintRow& row : kStageHintRows) {
    if (row.passed && row.passed(data)) continue;
    if (row.acted && row.acted(data) && *row.jAnswer) {
      showText(row.jAnswer, row.eAnswer, "", "");
      return;
    }
    showText(row.jHint, row.eHint, row.jAnswer, row.eAnswer);
    return;
  }
}
