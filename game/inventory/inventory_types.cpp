/*
 * Registers the inventory's six component types by passing the registry to each type's own
 * Register. A new inventory component needs its own line here, after its base if that is
 * registered too.
 */
#include "game/inventory/inventory_types.h"

#include "engine/data/type_registry.h"
#include "game/inventory/item_button.h"
#include "game/inventory/item_dialog.h"
#include "game/inventory/item_dialog_close_button.h"
#include "game/inventory/item_got_button.h"
#include "game/inventory/item_manager.h"
#include "game/inventory/item_used_button.h"

void RegisterInventoryTypes(engine::TypeRegistry& registry) {
  ItemButton::Register(registry);
  ItemManager::Register(registry);
  ItemDialog::Register(registry);
  ItemDialogCloseButton::Register(registry);
  ItemGotButton::Register(registry);
  ItemUsedButton::Register(registry);
}
