/*
 * Draws the picture of the current ItemType, fetched from ItemManager, on every activation, and
 * can have another item's picture prepared ahead.
 */
#include "game/inventory/item_dialog.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "game/inventory/item_manager.h"

void ItemDialog::Register(engine::TypeRegistry& registry) {
  registry.Add<ItemDialog>("ItemDialog").Field("itemImage", &ItemDialog::itemImage);
}

// UpdateScreen is virtual, so a derived dialog's version runs on activation.
void ItemDialog::OnEnable() { UpdateScreen(); }

void ItemDialog::Expect(ItemTypes itemType) {
  if (engine::Image* image = itemImage.Get())
    engine::Runtime::Current().ExpectPicture(*image, ItemManager::Instance()->GetItemImage(itemType));
}

void ItemDialog::UpdateScreen() {
  if (ItemType == ItemTypes::None) return;
  if (engine::Image* image = itemImage.Get()) image->sprite = ItemManager::Instance()->GetItemImage(ItemType);
}
