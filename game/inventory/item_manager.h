#pragma once
#include <vector>

#include "engine/ui/sprite.h"
#include "game/inventory/item_button.h"
#include "game/state/scene_singleton.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// The six-slot inventory bar. Its items always mirror the stored slot list:
// additions and removals are stored before a slot is redrawn, and the bar is
// rebuilt from the store whenever the game screen is entered. The bar is never
// compacted: a gap is the first slot the next item fills.
class ItemManager final : public SceneSingleton<ItemManager> {
 public:
  static constexpr int MAX_ITEM_NUM = 6;

  static void Register(engine::TypeRegistry& registry);

  // Into the first free slot, stored as Belonging. Nothing when the item is
  // already in the bar or every slot is filled.
  void AddItem(ItemTypes type);
  // Empties its slot and stores it as Used; nothing when it is not in the bar.
  void RemoveItem(ItemTypes type);
  // The item of the first Selected slot; a Zoomed slot does not count.
  ItemTypes GetSelectedItem() const;
  // The selected slot shows that its item does nothing where it was used.
  void RefuseSelectedItem() const;
  bool HaveItem(ItemTypes type) const;
  // A tap on a filled slot: select, then zoom (opens the item dialog), then
  // close. Another zoomed slot keeps its zoom unless the tapped one zoomed.
  void SelectItem(ItemButton* selectedButton);
  void ResetItemButtons();
  void ResetItemStatus();
  engine::Sprite GetItemImage(ItemTypes type) const;
  int getItemIndex(ItemTypes itemType) const;
  int getNextItemIndex() const;

  // The slot buttons in slot order (an entry is null when the scene left it out).
  std::vector<ItemButton*> ItemButtons() const;

 protected:
  void Awake() override;

  std::vector<engine::Ref<ItemButton>> itemButtons;
  std::vector<engine::Sprite> itemImages;

 private:
  ItemButton* Slot(int index) const;
};
