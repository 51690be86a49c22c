/*
 * Passes a press on to GameManager, which closes the dialog; this component holds no reference to
 * it and no state.
 */
#include "game/inventory/item_dialog_close_button.h"

#include "engine/data/type_registry.h"
#include "game/navigation/game_manager.h"

void ItemDialogCloseButton::Register(engine::TypeRegistry& registry) {
  registry.Add<ItemDialogCloseButton>("ItemDialogCloseButton").Method("OnClicked", &ItemDialogCloseButton::OnClicked);
}

void ItemDialogCloseButton::OnClicked() { GameManager::Instance()->HideItemDialog(); }
