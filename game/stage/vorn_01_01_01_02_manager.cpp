/*
 * Shows two gear slots in one picture and takes a gear in each. A tap on a slot's button goes
 * through its handler to ClickUseButton with that slot's parameter, and UpdateScreen then derives
 * everything from whether each item was used. No state is kept here, so the gears can be set in
 * either order and a later visit draws the same result.
 */
#include "game/stage/vorn_01_01_01_02_manager.h"

#include "engine/data/type_registry.h"

void Vorn_01_01_01_02_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_01_01_01_02_Manager>("Vorn_01_01_01_02_Manager", "BaseRoomManager")
      .Field("offImage", &Vorn_01_01_01_02_Manager::offImage)
      .Field("g1Image", &Vorn_01_01_01_02_Manager::g1Image)
      .Field("g2Image", &Vorn_01_01_01_02_Manager::g2Image)
      .Field("onImage", &Vorn_01_01_01_02_Manager::onImage)
      .Field("useGear1Param", &Vorn_01_01_01_02_Manager::useGear1Param)
      .Field("useGear2Param", &Vorn_01_01_01_02_Manager::useGear2Param)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("useGear1Param.ItemType", ItemTypes::Item003)
      .Expects("useGear2Param.ItemType", ItemTypes::Item004)
      // Its one picture shows which gears are set.
      .PicturesFollow("useGear1Param")
      .PicturesFollow("useGear2Param");
}

void Vorn_01_01_01_02_Manager::OnEnable() {
  BaseRoomManager::OnEnable();
  AddClickHandler(useGear1Param.UseButton, EventButton::ClickHandler::Bind(this, &Vorn_01_01_01_02_Manager::useGear1));
  AddClickHandler(useGear2Param.UseButton, EventButton::ClickHandler::Bind(this, &Vorn_01_01_01_02_Manager::useGear2));
}

void Vorn_01_01_01_02_Manager::UpdateScreen() {
  const bool gear1 = WasItemUsed(useGear1Param);
  const bool gear2 = WasItemUsed(useGear2Param);
  // Both gears must be tested first, since gear1 alone is also true then and would pick g1Image.
  // With only the second gear set, the first two tests fail and g2Image is chosen.
  SetViewSprite(gear1 && gear2 ? onImage : gear1 ? g1Image : gear2 ? g2Image : offImage);
  SetShown(useGear1Param.UseButton, !gear1);
  SetShown(useGear2Param.UseButton, !gear2);
}

void Vorn_01_01_01_02_Manager::useGear1(EventButton& eventButton) { ClickUseButton(useGear1Param, eventButton); }

void Vorn_01_01_01_02_Manager::useGear2(EventButton& eventButton) { ClickUseButton(useGear2Param, eventButton); }
