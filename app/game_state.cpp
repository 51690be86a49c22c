/*
 * Describes the running game as JSON for the automation's state answer. FillGameState reads the
 * save store and the scene's managers and changes only the JSON object, apart from which the
 * helpers just turn enum values into names. Each manager is asked for only if it exists, so a
 * scene without one lacks the matching keys, while progress and saveNotice are written in any
 * case.
 */
#include "app/game_state.h"

#include "engine/data/enum_traits.h"
#include "game/inventory/item_dialog.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/game_manager.h"
#include "game/navigation/room_manager.h"
#include "game/navigation/screen_manager.h"
#include "game/services/save_notice.h"
#include "game/state/data_manager.h"

namespace app {
namespace {

using Json = nlohmann::json;

Json ItemName(ItemTypes type) { return type == ItemTypes::None ? Json(nullptr) : Json(engine::EnumName(type)); }

// None leaves the switch and shares the final return with any value outside the enum.
std::string StatusName(ItemButton::ButtonStatus status) {
  switch (status) {
    case ItemButton::ButtonStatus::Selected: return "Selected";
    case ItemButton::ButtonStatus::Zoomed: return "Zoomed";
    case ItemButton::ButtonStatus::None: break;
  }
  return "None";
}

// A missing object counts as not shown, and an active object under an inactive parent does too.
bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

std::string ProgressName(engine::ProgressState state) {
  switch (state) {
    case engine::ProgressState::Kept: return "kept";
    case engine::ProgressState::NotOpen: return "not open";
    case engine::ProgressState::ReadOnly: return "read-only";
    case engine::ProgressState::Failing: return "failing";
  }
  return "kept";
}

}  // namespace

void FillGameState(engine::Runtime& runtime, Json& state) {
  // Whether the progress reaches the disk, and the notice the player sees
  // while it does not.
  const engine::SaveStore* store = runtime.GetSaveStore();
  state["progress"] = store ? ProgressName(store->Progress()) : "not open";
  const SaveNotice* notice = runtime.FindObjectOfType<SaveNotice>();
  state["saveNotice"] = notice && !notice->ShownText().empty() ? Json(notice->ShownText()) : Json(nullptr);
  if (ScreenManager::Exists()) {
    const ScreenManager& screens = *ScreenManager::Instance();
    // The title wins if both screens are active; if neither is, the key is left out.
    if (Shown(screens.TitleScreen())) state["screen"] = "title";
    else if (Shown(screens.GameScreen())) state["screen"] = "game";
  }
  if (RoomManager::Exists()) {
    const RoomManager& rooms = *RoomManager::Instance();
    if (const Room* current = rooms.CurrentRoom()) state["view"] = current->gameObject().Name();
    if (const std::string previous = rooms.GetPreviousRoom(); !previous.empty()) state["previousView"] = previous;
  }
  // May stay null: the slots are then still listed, with stored as null, and items and flags are
  // left out.
  const DataManager* data = DataManager::Exists() ? DataManager::Instance() : nullptr;
  if (ItemManager::Exists()) {
    Json slots = Json::array();
    const auto buttons = ItemManager::Instance()->ItemButtons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
      const ItemButton* slot = buttons[i];
      // item is what the slot holds and stored is what the saved data has for the same index, so a
      // difference between them can be seen. An empty pointer still adds an entry, which keeps the
      // array position equal to the slot number.
      slots.push_back(Json{{"item", slot ? ItemName(slot->GetItemType()) : Json(nullptr)},
                           {"status", slot ? StatusName(slot->GetStatus()) : "None"},
                           {"stored", data ? ItemName(data->GetBelongingItem(i)) : Json(nullptr)}});
    }
    state["slots"] = std::move(slots);
  }
  if (data) {
    Json items = Json::object();
    for (int i = 0; i < DataManager::ITEM_COUNT; ++i) {
      const auto type = static_cast<ItemTypes>(i);
      // Only items with a status are listed, so a missing name means None. The flags below follow
      // the same rule.
      if (const ItemStatus status = data->getItemStatus(type); status != ItemStatus::None)
        items[engine::EnumName(type)] = engine::EnumName(status);
    }
    state["items"] = std::move(items);
    Json flags = Json::object();
    for (int i = 0; i < DataManager::FLAG_COUNT; ++i) {
      const auto flag = static_cast<LogicFlags>(i);
      const LogicStatus status = data->GetFlagStatus(flag);
      if (status == LogicStatus::None) continue;
      const std::string name = engine::EnumName(status);
      // A status whose name is merely its own number is written as a number: 7 with the name "7"
      // gives 7, not "7".
      flags[engine::EnumName(flag)] = name == std::to_string(static_cast<int>(status)) ? Json(static_cast<int>(status))
                                                                                       : Json(name);
    }
    state["flags"] = std::move(flags);
  }
  if (GameManager::Exists()) {
    const GameManager& game = *GameManager::Instance();
    const engine::GameObject* itemDialog = game.ItemDialogObject();
    const ItemDialog* dialog = itemDialog ? itemDialog->GetComponent<ItemDialog>() : nullptr;
    // itemType is filled only while the dialog is visible; a closed one gives null whatever type
    // it still holds.
    state["dialogs"] = Json{{"item", Shown(itemDialog)},
                            {"hint", Shown(game.HintDialog())},
                            {"clear", Shown(game.ClearDialog())},
                            {"review", Shown(game.ReviewDialog())},
                            {"itemType", dialog && Shown(itemDialog) ? ItemName(dialog->ItemType) : Json(nullptr)}};
    state["locked"] = game.IsLocked();
  }
}

}  // namespace app
