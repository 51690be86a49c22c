/*
 * Drives two chest views that share one implementation and differ in a key item. RegisterChest
 * publishes the shared fields for a given class, and UpdateScreen turns two puzzle flags and the
 * key's used state into three before-and-after pairs of objects. The key comes from the subclass
 * through the constructor and is not a registered field, so it is fixed in code and not per scene.
 */
#include "game/stage/vorn_01_03_03_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

// The body is in this source file, so the Register methods that instantiate it have to stay here
// too.
template <typename M>
void KeyDrawerChestManager::RegisterChest(engine::TypeRegistry& registry, const char* name) {
  using engine::FieldFlag;
  using C = KeyDrawerChestManager;
  // M is the type registered, while the field pointers go through the base that holds the members.
  // M must have a static kKey.
  registry.Add<M>(name, "BaseRoomManager")
      .Field("defaultSprite", &C::defaultSprite)
      .Field("topLogic", &C::topLogic)
      .Field("zoomTopBeforeButton", &C::zoomTopBeforeButton, FieldFlag::Required)
      .Field("zoomTopAfterButton", &C::zoomTopAfterButton, FieldFlag::Required)
      .Field("zoomKeyButton", &C::zoomKeyButton, FieldFlag::Required)
      .Field("openButton", &C::openButton, FieldFlag::Required)
      .Field("btmLogic", &C::btmLogic)
      .Field("zoomBtmBeforeButton", &C::zoomBtmBeforeButton, FieldFlag::Required)
      .Field("zoomBtmAfterButton", &C::zoomBtmAfterButton, FieldFlag::Required)
      // Its code reads the key by name; the content check follows the keyhole zoom to the view that takes it.
      .Reads(M::kKey, "zoomKeyButton");
}

void Vorn_01_03_03_Manager::Register(engine::TypeRegistry& registry) {
  RegisterChest<Vorn_01_03_03_Manager>(registry, "Vorn_01_03_03_Manager");
}

void Vorn_02_02_02_02_Manager::Register(engine::TypeRegistry& registry) {
  RegisterChest<Vorn_02_02_02_02_Manager>(registry, "Vorn_02_02_02_02_Manager");
}

void KeyDrawerChestManager::UpdateScreen() {
  SetViewSprite(defaultSprite);
  const bool topSolved = FlagSet(topLogic);
  const bool unlocked = DataManager::Instance()->UsedItem(key);
  const bool btmSolved = FlagSet(btmLogic);
  SetShown(zoomTopBeforeButton, !topSolved);
  SetShown(zoomTopAfterButton, topSolved);
  SetShown(zoomKeyButton, !unlocked);
  SetShown(openButton, unlocked);
  SetShown(zoomBtmBeforeButton, !btmSolved);
  SetShown(zoomBtmAfterButton, btmSolved);
}
