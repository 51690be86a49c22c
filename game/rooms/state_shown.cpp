/*
 * Shows or hides one object or image according to conditions on the progress store. Activation
 * applies them at once; after that Update compares the store's change count with the last one
 * seen, so the conditions are evaluated again only after a change.
 */
#include "game/rooms/state_shown.h"

#include <algorithm>

#include "engine/data/type_registry.h"
#include "engine/ui/ui.h"
#include "game/state/data_manager.h"

void StateShown::Register(engine::TypeRegistry& registry) {
  registry.Add<StateShown>("StateShown")
      .Field("target", &StateShown::target)
      .Field("logicFlag", &StateShown::logicFlag)
      .Field("flagSet", &StateShown::flagSet)
      .Field("itemType", &StateShown::itemType)
      .Field("itemStatuses", &StateShown::itemStatuses);
}

bool StateShown::Holds() const {
  const DataManager* data = DataManager::Instance();
  if (logicFlag != LogicFlags::None && data->IsClearFlag(logicFlag) != flagSet) return false;
  // An item named with an empty itemStatuses list never matches, so the target stays hidden.
  if (itemType != ItemTypes::None &&
      std::find(itemStatuses.begin(), itemStatuses.end(), data->getItemStatus(itemType)) == itemStatuses.end()) {
    return false;
  }
  return true;
}

void StateShown::OnEnable() { Apply(); }

void StateShown::Update() {
  if (DataManager::Instance()->ChangeCount() != seenChange) Apply();
}

void StateShown::Apply() {
  // The count is taken before the target is switched, so a store change caused by the switch still
  // differs from it at the next Update.
  seenChange = DataManager::Instance()->ChangeCount();
  const bool shown = Holds();
  if (engine::GameObject* object = target.Get()) {
    object->SetActive(shown);
  } else if (auto* image = gameObject().GetComponent<engine::Image>()) {
    image->SetShown(shown);
  }
}
