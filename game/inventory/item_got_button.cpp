/*
 * Adds the configured item through ItemManager, then raises Clicked, so handlers run after the
 * inventory has handled the tap.
 */
#include "game/inventory/item_got_button.h"

#include "engine/data/type_registry.h"
#include "game/inventory/item_manager.h"

void ItemGotButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ItemGotButton>("ItemGotButton")
      .Field("item", &ItemGotButton::item)
      .Method("OnClicked", &ItemGotButton::OnClicked);
}

void ItemGotButton::OnClicked() {
  ItemManager::Instance()->AddItem(item);
  Clicked.Invoke();
}
