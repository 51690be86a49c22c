#include "game/stage/vorn_03_manager.h"

#include "engine/data/type_registry.h"

void Vorn_03_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_03_Manager>("Vorn_03_Manager", "BaseRoomManager")
      .Field("usePenchParam", &Vorn_03_Manager::usePenchParam)
      .Field("getLemonParam", &Vorn_03_Manager::getLemonParam)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("getLemonParam.ItemType", ItemTypes::Item010)
      .Expects("usePenchParam.ItemType", ItemTypes::Item020);
}

void Vorn_03_Manager::UpdateScreen() {
  SetViewSprite(WasItemUsed(usePenchParam)       ? usePenchParam.AfterSprite
                : Taken(getLemonParam.ItemType) ? getLemonParam.AfterSprite
                                                : getLemonParam.BeforeSprite);
}
