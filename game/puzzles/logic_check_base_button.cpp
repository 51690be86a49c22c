/*
 * Judges a code puzzle by comparing each dial's index with the answer at the same place in the
 * list. OnClicked reads the dials as they stand and stores a success in DataManager. ResetInput
 * and ShownIndex both ask DataManager for the reset mark, so a wider view can show the first value
 * before the dials have gone back.
 */
#include "game/puzzles/logic_check_base_button.h"

#include "engine/data/type_registry.h"
#include "engine/tween/tap_effects.h"
#include "game/state/data_manager.h"
#include "game/state/sounds.h"

void LogicCheckBaseButton::Register(engine::TypeRegistry& registry) {
  registry.Add<LogicCheckBaseButton>("LogicCheckBaseButton")
      .Field("logicFlag", &LogicCheckBaseButton::logicFlag)
      .Field("buttons", &LogicCheckBaseButton::buttons)
      .Field("answers", &LogicCheckBaseButton::answers)
      .Field("correctSound", &LogicCheckBaseButton::correctSound)
      .Field("incorrectSound", &LogicCheckBaseButton::incorrectSound)
      .Field("needUsedItems", &LogicCheckBaseButton::needUsedItems)
      .Field("needClearLogics", &LogicCheckBaseButton::needClearLogics)
      .Method("OnClicked", &LogicCheckBaseButton::OnClicked);
}

void LogicCheckBaseButton::OnClicked() {
  engine::TapEffects& check = engine::TapEffects::Of(gameObject());
  if (!MayBeSolved() || !DialsMatch()) {
    RestartSound(incorrectSound);
    // The dials shake as one, the check button flashes.
    engine::TapEffects::Of(gameObject().Parent() ? *gameObject().Parent() : gameObject()).Shake();
    check.Flash(engine::TapEffects::kWrong);
    return;
  }
  RestartSound(correctSound);
  check.Right();
  // Stored before Corrected is raised, so a handler that reads the progress finds the puzzle
  // solved.
  DataManager::Instance()->SaveFlagStatus(logicFlag, LogicStatus::Clear);
  Corrected.Invoke();
}

void LogicCheckBaseButton::ResetInput() {
  DataManager* data = DataManager::Instance();
  // Without the mark the dials keep what the player has entered during this visit.
  if (!data->NeedReset(logicFlag)) return;
  for (const auto& button : buttons)
    if (LogicBaseButton* dial = button.Get()) dial->ResetInput();
  data->SaveInput(logicFlag);
}

const LogicBaseButton* LogicCheckBaseButton::Dial(int position) const {
  // Position 1 is buttons[0]. Position 0 or one beyond the list gives null, as does an empty
  // entry.
  if (position < 1 || position > static_cast<int>(buttons.size())) return nullptr;
  return buttons[static_cast<std::size_t>(position - 1)].Get();
}

int LogicCheckBaseButton::ShownIndex(int position) const {
  const LogicBaseButton* dial = Dial(position);
  // A dial left at index 2 counts as 0 while the mark is set, which is where ResetInput will put
  // it.
  if (!dial || DataManager::Instance()->NeedReset(logicFlag)) return 0;
  return dial->CurrentIndex();
}

bool LogicCheckBaseButton::Solved() const { return DataManager::Instance()->IsClearFlag(logicFlag); }

bool LogicCheckBaseButton::MayBeSolved() const {
  const DataManager* data = DataManager::Instance();
  // Every listed item and flag must pass, so two empty lists set no condition.
  for (ItemTypes item : needUsedItems)
    if (!data->UsedItem(item)) return false;
  for (LogicFlags flag : needClearLogics)
    if (!data->IsClearFlag(flag)) return false;
  return true;
}

// A missing dial, or a dial without an answer, can never be right.
bool LogicCheckBaseButton::DialsMatch() const {
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    const LogicBaseButton* dial = buttons[k].Get();
    // With three dials and the answers 2 and 0, the third dial fails at k = 2, before answers is
    // read past its end.
    if (!dial || k >= answers.size() || dial->CurrentIndex() != answers[k]) return false;
  }
  return true;
}
