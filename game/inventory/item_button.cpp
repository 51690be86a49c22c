#include "game/inventory/item_button.h"

#include "engine/data/type_registry.h"
#include "engine/tween/tap_effects.h"
#include "game/inventory/item_manager.h"
#include "game/state/sounds.h"

void ItemButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ItemButton>("ItemButton")
      .Field("itemImage", &ItemButton::itemImage)
      .Field("selectedSprite", &ItemButton::selectedSprite)
      .Field("normalSprite", &ItemButton::normalSprite)
      .Field("clickSound", &ItemButton::clickSound)
      .Method("OnClicked", &ItemButton::OnClicked);
}

// The slot starts empty and normal (the member defaults). They are not reset
// here, since the bar may have been filled before this slot was first shown;
// the slot is drawn from them, so an empty slot cannot be tapped from the start.
void ItemButton::Awake() { SetItem(type); }

void ItemButton::FindOwnParts() {
  if (!buttonImage) buttonImage = gameObject().GetComponent<engine::Image>();
  if (!button) button = gameObject().GetComponent<engine::Button>();
}

void ItemButton::OnClicked() {
  if (!clickSound.empty()) RestartSound(clickSound);
  ItemManager::Instance()->SelectItem(this);
}

void ItemButton::SetItem(ItemTypes pType) {
  FindOwnParts();
  type = pType;
  const bool filled = type != ItemTypes::None;
  if (engine::Image* image = itemImage.Get()) {
    image->sprite = filled ? ItemManager::Instance()->GetItemImage(type) : engine::Sprite{};
    image->shown = filled;
  }
  if (engine::Button* b = button.Get()) b->interactable = filled;
  SetStatus(ButtonStatus::None);
}

void ItemButton::SetStatus(ButtonStatus pStatus) {
  FindOwnParts();
  status = pStatus;
  if (engine::Image* frame = buttonImage.Get()) frame->sprite = status == ButtonStatus::None ? normalSprite : selectedSprite;
}

void ItemButton::Refused() {
  if (engine::Image* image = itemImage.Get(); image && image->shown) engine::TapEffects::Of(image->gameObject()).Wiggle();
}
