#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/puzzles/logic_base_button.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// The answer check of one code puzzle. A check plays exactly one of its two
// sounds: a puzzle that may not be solved yet sounds like a wrong answer. A
// right answer stores logicFlag as Clear and raises Corrected, every time,
// also when the puzzle was solved before. The dials go back to their first
// values once per visit of the game screen (the progress store's reset marks).
class LogicCheckBaseButton : public engine::Component {
 public:
  using CorrectHandler = engine::Event<>::Handler;

  static void Register(engine::TypeRegistry& registry);

  // Wired to the check button's UI button in the scene.
  void OnClicked();
  void ResetInput();

  // What a wider view draws of the lock: its dials (by position, from 1) and
  // the value each shows the player at the lock's next visit, which is the
  // first one while its reset mark is set; and whether the lock is solved.
  const LogicBaseButton* Dial(int position) const;
  int ShownIndex(int position) const;
  bool Solved() const;

  engine::Event<> Corrected;

 protected:
  LogicFlags logicFlag = LogicFlags::LogicFlag001;
  std::vector<engine::Ref<LogicBaseButton>> buttons;
  std::vector<std::int32_t> answers;  // entries beyond the buttons are not looked at
  std::string correctSound = "correct";
  std::string incorrectSound = "incorrect";
  std::vector<ItemTypes> needUsedItems;
  std::vector<LogicFlags> needClearLogics;

 private:
  bool MayBeSolved() const;
  bool DialsMatch() const;
};
