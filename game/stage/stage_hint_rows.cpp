/*
 * Finds the hint to show by walking the rows in order and testing their conditions against the
 * saved items and flags; nothing is stored here, so each call works it out afresh.
 */
#include "game/stage/stage_hint_rows.h"

#include <algorithm>

#include "game/state/data_manager.h"

bool HintRowPassed(const StageHintRow& row, const DataManager& data) {
  // all_of is true for an empty list, so without this test a row with no conditions would count as
  // passed and be skipped.
  if (row.got.empty() && row.used.empty() && row.cleared.empty()) return false;
  return std::all_of(row.got.begin(), row.got.end(), [&](ItemTypes i) { return data.GotItem(i); }) &&
         std::all_of(row.used.begin(), row.used.end(), [&](ItemTypes i) { return data.UsedItem(i); }) &&
         std::all_of(row.cleared.begin(), row.cleared.end(), [&](LogicFlags f) { return data.IsClearFlag(f); });
}

bool HintRowActedOn(const StageHintRow& row, const DataManager& data) {
  // An empty flag list must give false here too, or a row without such flags would show its answer
  // at once.
  return !row.answerOnceCleared.empty() && !row.jAnswer.empty() &&
         std::all_of(row.answerOnceCleared.begin(), row.answerOnceCleared.end(),
                     [&](LogicFlags f) { return data.IsClearFlag(f); });
}

const StageHintRow* SelectHintRow(const std::vector<StageHintRow>& rows, const DataManager& data) {
  for (const StageHintRow& row : rows)
    if (!HintRowPassed(row, data)) return &row;
  return rows.empty() ? nullptr : &rows.back();
}
