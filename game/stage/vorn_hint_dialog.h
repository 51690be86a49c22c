#pragma once
#include <vector>

#include "game/services/hint_dialog.h"
#include "game/stage/stage_hint_rows.h"

// The stage's hint tree: the player's progress, read afresh on every call,
// picks the hint for the first step of the stage's chain not yet done, and
// for some steps an answer. The steps are tested in the chain's order, so
// progress made out of order still gets the hint of the earliest step left.
// Once everything is done the last step's hint stays, also after the clear.
// The rows are scene data ("rows"), written from content/stage/hints.json.
class VornHintDialog : public HintDialog {
 public:
  static void Register(engine::TypeRegistry& registry);

  void showHintMessage() override;
  const std::vector<StageHintRow>& Rows() const { return rows; }

 private:
  std::vector<StageHintRow> rows;
};
