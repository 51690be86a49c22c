/*
 * Keeps the inventory slots and the stored slot list in step, and drives a slot's tap cycle.
 * Lookups read the type each slot button holds, not the store; DataManager is written on additions
 * and removals and read back only in ResetItemButtons. A tap arrives from ItemButton::OnClicked in
 * SelectItem, which changes slot statuses and has GameManager show or hide the dialog.
 */
#include "game/inventory/item_manager.h"

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "game/inventory/item_dialog.h"
#include "game/navigation/game_manager.h"
#include "game/state/data_manager.h"

void ItemManager::Register(engine::TypeRegistry& registry) {
  registry.Add<ItemManager>("ItemManager")
      .Field("itemButtons", &ItemManager::itemButtons)
      .Field("itemImages", &ItemManager::itemImages);
}

void ItemManager::Awake() {
  dontDestroyObject = false;
  SceneSingleton::Awake();
}

// Null for an index out of range, past the end of a short list, or whose reference is empty, so
// callers must test the result.
ItemButton* ItemManager::Slot(int index) const {
  if (index < 0 || index >= MAX_ITEM_NUM || index >= static_cast<int>(itemButtons.size())) return nullptr;
  return itemButtons[index].Get();
}

std::vector<ItemButton*> ItemManager::ItemButtons() const {
  std::vector<ItemButton*> slots;
  for (int i = 0; i < MAX_ITEM_NUM; ++i) slots.push_back(Slot(i));
  return slots;
}

void ItemManager::AddItem(ItemTypes type) {
  // None is ruled out first because getItemIndex(None) finds an empty slot, not an item.
  if (type == ItemTypes::None || getItemIndex(type) >= 0) return;
  const int index = getNextItemIndex();
  if (index < 0) {
    engine::LogInfo("inventory full: item ", static_cast<int>(type), " not added");
    return;
  }
  DataManager& data = *DataManager::Instance();
  data.SaveBelongingItem(index, type);
  data.SaveItemStatus(type, ItemStatus::Belonging);
  if (ItemButton* slot = Slot(index)) slot->SetItem(type);
}

void ItemManager::RemoveItem(ItemTypes type) {
  if (type == ItemTypes::None) return;
  const int index = getItemIndex(type);
  if (index < 0) return;
  DataManager& data = *DataManager::Instance();
  data.SaveBelongingItem(index, ItemTypes::None);
  data.SaveItemStatus(type, ItemStatus::Used);
  // SetItem also returns the status to None, so the emptied slot no longer counts as selected.
  if (ItemButton* slot = Slot(index)) slot->SetItem(ItemTypes::None);
}

ItemTypes ItemManager::GetSelectedItem() const {
  for (ItemButton* slot : ItemButtons())
    if (slot && slot->GetStatus() == ItemButton::ButtonStatus::Selected) return slot->GetItemType();
  return ItemTypes::None;
}

void ItemManager::RefuseSelectedItem() const {
  for (ItemButton* slot : ItemButtons())
    if (slot && slot->GetStatus() == ItemButton::ButtonStatus::Selected) slot->Refused();
}

bool ItemManager::HaveItem(ItemTypes type) const { return type != ItemTypes::None && getItemIndex(type) >= 0; }

void ItemManager::SelectItem(ItemButton* selectedButton) {
  if (!selectedButton) return;
  using Status = ItemButton::ButtonStatus;
  switch (selectedButton->GetStatus()) {
    case Status::Zoomed:
      selectedButton->SetStatus(Status::None);
      GameManager::Instance()->HideItemDialog();
      break;
    case Status::Selected:
      selectedButton->SetStatus(Status::Zoomed);
      GameManager::Instance()->ShowItemDialog(selectedButton->GetItemType());
      break;
    case Status::None:
      selectedButton->SetStatus(Status::Selected);
      // A second tap opens the dialog: its picture gets ready meanwhile.
      if (engine::GameObject* dialog = GameManager::Instance()->ItemDialogObject())
        if (auto* controller = dialog->GetComponent<ItemDialog>()) controller->Expect(selectedButton->GetItemType());
      break;
  }
  // Read after the switch, so it is true only when this tap has just zoomed the slot. With slot 0
  // zoomed, a first tap on slot 2 selects it and slot 0 stays zoomed; a second tap zooms slot 2
  // and returns slot 0 to normal. Other selected slots are cleared either way.
  const bool tappedZoomed = selectedButton->GetStatus() == Status::Zoomed;
  for (ItemButton* slot : ItemButtons()) {
    if (!slot || slot == selectedButton) continue;
    slot->SetStatus(slot->GetStatus() == Status::Zoomed && !tappedZoomed ? Status::Zoomed : Status::None);
  }
}

void ItemManager::ResetItemButtons() {
  const DataManager& data = *DataManager::Instance();
  for (int index = 0; index < MAX_ITEM_NUM; ++index) {
    ItemButton* slot = Slot(index);
    if (!slot) continue;
    slot->SetItem(data.GetBelongingItem(index));
    slot->SetStatus(ItemButton::ButtonStatus::None);
  }
}

// Changes statuses only: the slots keep their items, and the dialog is not closed from here.
void ItemManager::ResetItemStatus() {
  for (ItemButton* slot : ItemButtons())
    if (slot) slot->SetStatus(ItemButton::ButtonStatus::None);
}

// The type's numeric value is the index into itemImages; a value outside the list gives an empty
// sprite.
engine::Sprite ItemManager::GetItemImage(ItemTypes type) const {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(itemImages.size())) return {};
  return itemImages[index];
}

int ItemManager::getItemIndex(ItemTypes itemType) const {
  for (int index = 0; index < MAX_ITEM_NUM; ++index)
    if (ItemButton* slot = Slot(index); slot && slot->GetItemType() == itemType) return index;
  return -1;
}

// The lowest empty slot: with items in slots 0 and 2 it is 1. Missing slots are skipped, and -1
// means none is free.
int ItemManager::getNextItemIndex() const { return getItemIndex(ItemTypes::None); }
