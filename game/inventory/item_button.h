#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// One slot of the inventory bar. An empty slot shows no item picture and
// cannot be tapped. Its status lives only here and is never stored.
class ItemButton final : public engine::Component {
 public:
  enum class ButtonStatus { None = 0, Selected = 1, Zoomed = 2 };

  static void Register(engine::TypeRegistry& registry);

  // Restarts the click sound, then hands the tap to the inventory bar.
  void OnClicked();
  // Shows `pType` (or nothing for None), usable exactly when it holds an
  // item, in the normal state.
  void SetItem(ItemTypes pType);
  void SetStatus(ButtonStatus pStatus);
  ButtonStatus GetStatus() const { return status; }
  // The sign that its item was refused where it was used: the item's picture
  // wiggles, silently.
  void Refused();
  ItemTypes GetItemType() const { return type; }

 protected:
  void Awake() override;

  engine::Ref<engine::Image> itemImage;
  engine::Sprite selectedSprite;
  engine::Sprite normalSprite;
  std::string clickSound = "item";

 private:
  // The slot's own frame and button; looked up again when the slot is set
  // before it first woke.
  void FindOwnParts();

  engine::Ref<engine::Image> buttonImage;
  engine::Ref<engine::Button> button;
  ItemTypes type = ItemTypes::None;
  ButtonStatus status = ButtonStatus::None;
};
