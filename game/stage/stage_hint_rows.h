#pragma once
#include <string>
#include <vector>

#include "game/state/types.h"

class DataManager;

// One step of the stage's chain as the hint tree shows it, as the scene data
// holds it (written from content/stage/hints.json). The row is passed once
// every item of `got` was picked up (held or used), every item of `used` used
// and every flag of `cleared` is Clear; a row with none of them is never
// passed. A row without an answer has "" for both answers.
struct StageHintRow {
  std::vector<ItemTypes> got;
  std::vector<ItemTypes> used;
  std::vector<LogicFlags> cleared;
  std::string jHint;
  std::string eHint;
  std::string jAnswer;
  std::string eAnswer;
  // Once every flag here is Clear (the player has seen the clue the hint
  // points to), the answer takes the hint's place; empty for most rows.
  std::vector<LogicFlags> answerOnceCleared;
};

bool HintRowPassed(const StageHintRow& row, const DataManager& data);

// Whether the player has already done what the row's hint says, so that
// repeating the hint would not help.
bool HintRowActedOn(const StageHintRow& row, const DataManager& data);

// The row the hint dialog shows: the first one not passed, or the last once
// all are; null when there are no rows.
const StageHintRow* SelectHintRow(const std::vector<StageHintRow>& rows, const DataManager& data);
