#include "game/stage/stage_hint_rows.h"

#include "game/state/data_manager.h"

bool HintRowPassed(const StageHintRow& row, const DataManager& data) {
  bool any = false;
  for (const StageHintPass& pass : row.passes) {
    switch (pass.kind) {
      case StageHintPass::Kind::None: continue;
      case StageHintPass::Kind::Got:
        if (!data.GotItem(pass.item)) return false;
        break;
      case StageHintPass::Kind::Used:
        if (!data.UsedItem(pass.item)) return false;
        break;
      case StageHintPass::Kind::Cleared:
        if (!data.IsClearFlag(pass.flag)) return false;
        break;
    }
    any = true;
  }
  return any;
}

const StageHintRow& SelectHintRow(const DataManager& data) {
  for (const StageHintRow& row : kStageHintRows)
    if (!HintRowPassed(row, data)) return row;
  return kStageHintRows.back();
}
