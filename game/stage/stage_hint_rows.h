#pragma once
#include <array>
#include <optional>

#include "game/state/types.h"

class DataManager;

// What takes the player past one row of the hint tree. A row holds up to two;
// every one present must hold. Unused entries have kind None.
struct StageHintPass {
  enum class Kind { None, Got, Used, Cleared } kind = Kind::None;
  ItemTypes item = ItemTypes::None;    // Got (held or used) and Used
  LogicFlags flag = LogicFlags::None;  // Cleared
};

// One step of the stage's chain as the hint tree shows it. A row without an
// answer has "" for both answers; the last row has no pass, so nothing passes it.
struct StageHintRow {
  std::array<StageHintPass, 2> passes;
  const char* jHint;
  const char* eHint;
  const char* jAnswer;
  const char* eAnswer;
};

// The chain's steps in the order the tree tests them, written from
// content/stage/hints.json by scripts/content/make_hints.py.
extern const std::array<StageHintRow, 38> kStageHintRows;

bool HintRowPassed(const StageHintRow& row, const DataManager& data);

// The row the hint dialog shows: the first one not passed.
const StageHintRow& SelectHintRow(const DataManager& data);
