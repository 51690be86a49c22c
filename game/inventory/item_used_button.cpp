/*
 * Accepts a tap when its configured item equals the selected one. It then removes the item if set
 * to, marks the flag Clear, and raises Clicked last, so handlers see the stored changes.
 */
#include "game/inventory/item_used_button.h"

#include "engine/data/type_registry.h"
#include "game/inventory/item_manager.h"
#include "game/state/data_manager.h"

void ItemUsedButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ItemUsedButton>("ItemUsedButton")
      .Field("item", &ItemUsedButton::item)
      .Field("removeItem", &ItemUsedButton::removeItem)
      .Field("usedFlag", &ItemUsedButton::usedFlag)
      .Method("OnClicked", &ItemUsedButton::OnClicked);
}

void ItemUsedButton::OnClicked() {
  ItemManager& items = *ItemManager::Instance();
  if (items.GetSelectedItem() != item) return;
  if (removeItem) items.RemoveItem(item);
  // None means that no flag is tied to this button.
  if (usedFlag != LogicFlags::None) DataManager::Instance()->SaveFlagStatus(usedFlag, LogicStatus::Clear);
  Clicked.Invoke();
}
