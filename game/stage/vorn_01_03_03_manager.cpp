#include "game/stage/vorn_01_03_03_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void Vorn_01_03_03_Manager::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  using M = Vorn_01_03_03_Manager;
  registry.Add<M>("Vorn_01_03_03_Manager", "BaseRoomManager")
      .Field("defaultSprite", &M::defaultSprite)
      .Field("topLogic", &M::topLogic)
      .Field("zoomTopBeforeButton", &M::zoomTopBeforeButton, FieldFlag::Required)
      .Field("zoomTopAfterButton", &M::zoomTopAfterButton, FieldFlag::Required)
      .Field("zoomKeyButton", &M::zoomKeyButton, FieldFlag::Required)
      .Field("openButton", &M::openButton, FieldFlag::Required)
      .Field("btmLogic", &M::btmLogic)
      .Field("zoomBtmBeforeButton", &M::zoomBtmBeforeButton, FieldFlag::Required)
      .Field("zoomBtmAfterButton", &M::zoomBtmAfterButton, FieldFlag::Required);
}

void Vorn_01_03_03_Manager::UpdateScreen() {
  SetViewSprite(defaultSprite);
  const bool topSolved = FlagSet(topLogic);
  const bool unlocked = DataManager::Instance()->UsedItem(ItemTypes::Item002);
  const bool btmSolved = FlagSet(btmLogic);
  SetShown(zoomTopBeforeButton, !topSolved);
  SetShown(zoomTopAfterButton, topSolved);
  SetShown(zoomKeyButton, !unlocked);
  SetShown(openButton, unlocked);
  SetShown(zoomBtmBeforeButton, !btmSolved);
  SetShown(zoomBtmAfterButton, btmSolved);
}
