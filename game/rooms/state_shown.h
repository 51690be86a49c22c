#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// Shows a picture or an object of a view while the progress store holds a
// state: a flag set (or not set), an item in one of the given statuses. It
// draws what the view's controller does not: a wide view showing, small, the
// opened drawer or the placed gear of its close-ups. Every condition named
// must hold; one left at None is not tested.
//
// The target is `target` when set, else the Image on this object (hidden
// pictures draw nothing and take no taps). It follows the store on every
// activation and whenever the store changes while it is active, so a redraw,
// a change in the same view and a restored save all look the same.
class StateShown : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);
  StateShown() { WantUpdate(); }

  bool Holds() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  engine::Ref<engine::GameObject> target;  // optional
  LogicFlags logicFlag = LogicFlags::None;
  bool flagSet = true;                     // shown while the flag is Clear, or while it is not
  ItemTypes itemType = ItemTypes::None;
  std::vector<ItemStatus> itemStatuses;    // shown while the item's status is one of these
  std::uint64_t seenChange = 0;
};
