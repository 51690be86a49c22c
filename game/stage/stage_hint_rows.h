#pragma once
#include <array>

class DataManager;

// One step of the stage's chain as the hint tree shows it. A row without an
// answer has "" for both answers.
struct StageHintRow {
  bool (*passed)(const DataManager&);  // null on the last row, which nothing passes
  const char* jHint;
  const char* eHint;
  const char* jAnswer;
  const char* eAnswer;
  // Null, or true once the player has done what the hint says (seen the
  // clue it points to): the answer then takes the hint's place.
  bool (*acted)(const DataManager&) = nullptr;
};

// The chain's steps in the order the tree tests them.
extern const std::array<StageHintRow, 38> kStageHintRows;
