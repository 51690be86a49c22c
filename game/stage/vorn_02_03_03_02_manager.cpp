#include "game/stage/vorn_02_03_03_02_manager.h"

#include "engine/data/type_registry.h"

void Vorn_02_03_03_02_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_02_03_03_02_Manager>("Vorn_02_03_03_02_Manager", "GetAfterUseRoomManager")
      .Field("outButton", &Vorn_02_03_03_02_Manager::outButton, engine::FieldFlag::Required)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("useParam.ItemType", ItemTypes::Item023)
      .Expects("getParam.ItemType", ItemTypes::Item024);
}

void Vorn_02_03_03_02_Manager::UpdateScreen() {
  GetAfterUseRoomManager::UpdateScreen();
  SetShown(outButton, WasItemUsed(useParam));
}
