/*
 * Swaps two pairs of zoom objects, one pair per drawer, on the state of two puzzle flags.
 * UpdateScreen reads both flags afresh and shows one object of a pair while hiding the other. The
 * class adds no click handlers and sets no picture.
 */
#include "game/stage/vorn_01_01_02_manager.h"

#include "engine/data/type_registry.h"

void Vorn_01_01_02_Manager::Register(engine::TypeRegistry& registry) {
  using engine::FieldFlag;
  registry.Add<Vorn_01_01_02_Manager>("Vorn_01_01_02_Manager", "BaseRoomManager")
      .Field("topLogic", &Vorn_01_01_02_Manager::topLogic)
      .Field("zoomTopBeforeButton", &Vorn_01_01_02_Manager::zoomTopBeforeButton, FieldFlag::Required)
      .Field("zoomTopAfterButton", &Vorn_01_01_02_Manager::zoomTopAfterButton, FieldFlag::Required)
      .Field("btmLogic", &Vorn_01_01_02_Manager::btmLogic)
      .Field("zoomBtmBeforeButton", &Vorn_01_01_02_Manager::zoomBtmBeforeButton, FieldFlag::Required)
      .Field("zoomBtmAfterButton", &Vorn_01_01_02_Manager::zoomBtmAfterButton, FieldFlag::Required)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("topLogic", LogicFlags::LogicFlag003);
}

void Vorn_01_01_02_Manager::UpdateScreen() {
  const bool topSolved = FlagSet(topLogic);
  // btmLogic starts as LogicFlag001 and has no Expects entry, so the lower drawer follows that
  // flag unless the scene names another.
  const bool btmSolved = FlagSet(btmLogic);
  SetShown(zoomTopBeforeButton, !topSolved);
  SetShown(zoomTopAfterButton, topSolved);
  SetShown(zoomBtmBeforeButton, !btmSolved);
  SetShown(zoomBtmAfterButton, btmSolved);
}
