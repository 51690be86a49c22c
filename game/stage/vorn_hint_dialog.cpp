/*
 * Picks a hint row by the saved progress, then shows either its hint together with its answer or
 * the answer in the hint's place.
 */
#include "game/stage/vorn_hint_dialog.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void VornHintDialog::Register(engine::TypeRegistry& registry) {
  registry.AddRecord<StageHintRow>("StageHintRow")
      .Field("got", &StageHintRow::got)
      .Field("used", &StageHintRow::used)
      .Field("cleared", &StageHintRow::cleared)
      .Field("jHint", &StageHintRow::jHint)
      .Field("eHint", &StageHintRow::eHint)
      .Field("jAnswer", &StageHintRow::jAnswer)
      .Field("eAnswer", &StageHintRow::eAnswer)
      .Field("answerOnceCleared", &StageHintRow::answerOnceCleared);
  registry.Add<VornHintDialog>("VornHintDialog", "HintDialog").Field("rows", &VornHintDialog::rows);
}

void VornHintDialog::showHintMessage() {
  const DataManager& data = *DataManager::Instance();
  const StageHintRow* row = SelectHintRow(rows, data);
  // Without a row showText is not called, so the text is left as it was.
  if (!row) return;
  // For a row already acted on, the answer moves into the first two arguments.
  if (HintRowActedOn(*row, data))
    showText(row->jAnswer, row->eAnswer, "", "");
  else
    showText(row->jHint, row->eHint, row->jAnswer, row->eAnswer);
}
