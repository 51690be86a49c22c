/*
 * Takes two items in a fixed order and shows how far that has gone. The two handlers pass their
 * parameter to ClickUseButton, and UpdateScreen derives the picture and the spots from WasItemUsed
 * alone. The order is kept by which spot is shown, not by a check in the handlers.
 */
#include "game/stage/vorn_02_03_03_manager.h"

#include "engine/data/type_registry.h"

void Vorn_02_03_03_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_02_03_03_Manager>("Vorn_02_03_03_Manager", "BaseRoomManager")
      .Field("useWoodsParam", &Vorn_02_03_03_Manager::useWoodsParam)
      .Field("useMatchParam", &Vorn_02_03_03_Manager::useMatchParam)
      .Field("zoomFloorButton", &Vorn_02_03_03_Manager::zoomFloorButton)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("useWoodsParam.ItemType", ItemTypes::Item015)
      .Expects("useMatchParam.ItemType", ItemTypes::Item018);
}

void Vorn_02_03_03_Manager::OnEnable() {
  BaseRoomManager::OnEnable();
  AddClickHandler(useWoodsParam.UseButton, EventButton::ClickHandler::Bind(this, &Vorn_02_03_03_Manager::useWoods));
  AddClickHandler(useMatchParam.UseButton, EventButton::ClickHandler::Bind(this, &Vorn_02_03_03_Manager::useMatch));
}

void Vorn_02_03_03_Manager::UpdateScreen() {
  const bool woods = WasItemUsed(useWoodsParam);
  const bool match = WasItemUsed(useMatchParam);
  // The later item is tested first, because the wood stays used after the match. With the wood
  // used and the match not, useWoodsParam.AfterSprite shows; with neither, its BeforeSprite. The
  // match's own BeforeSprite is not needed, as the wood's AfterSprite is that stage.
  SetViewSprite(match ? useMatchParam.AfterSprite : woods ? useWoodsParam.AfterSprite : useWoodsParam.BeforeSprite);
  SetShown(useWoodsParam.UseButton, !woods);
  SetShown(useMatchParam.UseButton, woods && !match);
  SetShown(zoomFloorButton, match);
}

void Vorn_02_03_03_Manager::useWoods(EventButton& eventButton) { ClickUseButton(useWoodsParam, eventButton); }

void Vorn_02_03_03_Manager::useMatch(EventButton& eventButton) { ClickUseButton(useMatchParam, eventButton); }
