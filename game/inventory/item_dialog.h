#pragma once
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// The dialog that shows the zoomed inventory item large. It is shown and
// hidden only by GameManager, which sets ItemType first; every activation
// redraws it. The stage's own dialog derives from it and extends UpdateScreen.
class ItemDialog : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

  // Draws the item's picture; with None the picture is left as it was.
  virtual void UpdateScreen();
  // The item is likely to be shown next: its picture is made ready at the
  // dialog's size while the dialog is still closed.
  void Expect(ItemTypes itemType);

  ItemTypes ItemType = ItemTypes::None;

 protected:
  void OnEnable() override;

  engine::Ref<engine::Image> itemImage;
};
