#pragma once
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/puzzles/logic_check_base_button.h"

namespace engine {
class TypeRegistry;
}

// A wider view's small copy of one dial of a code puzzle: the symbol windows
// of a drawer seen from the room, a lock's needle on the chest. It shows on
// `target` the value the dial itself shows the player, read from the dial
// every frame and never kept here, so the two pictures cannot drift: a
// restarted game, or a game screen entered again (which clears the dials at
// their next visit), draws the dial cleared as its close-up will. Once the
// lock is solved `face` is hidden: the view then draws its drawer or lid open.
class DialShown : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  DialShown() { WantUpdate(); }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  engine::Ref<LogicCheckBaseButton> check;
  int position = 1;                         // the dial, from 1, in the check's list
  engine::Ref<engine::GameObject> face;     // the copy: hidden once solved
  engine::Ref<engine::GameObject> target;   // optional: the part of the copy the value is shown on, else the face
  int shownIndex = -1;
};
