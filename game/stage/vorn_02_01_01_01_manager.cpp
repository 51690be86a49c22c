/*
 * Puts a lid in front of a pick-up: while isOpen is false it draws closeSprite, and after a tap it
 * leaves the drawing to GetRoomManager.
 */
#include "game/stage/vorn_02_01_01_01_manager.h"

#include "engine/data/type_registry.h"

void Vorn_02_01_01_01_Manager::Register(engine::TypeRegistry& registry) {
  registry.Add<Vorn_02_01_01_01_Manager>("Vorn_02_01_01_01_Manager", "GetRoomManager")
      .Field("closeSprite", &Vorn_02_01_01_01_Manager::closeSprite)
      .Field("openButton", &Vorn_02_01_01_01_Manager::openButton, engine::FieldFlag::Required)
      .Field("isOpen", &Vorn_02_01_01_01_Manager::isOpen)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("getParam.ItemType", ItemTypes::Item008);
}

void Vorn_02_01_01_01_Manager::OnEnable() {
  // Reset ahead of the base activation, so that a redraw during it finds the lid shut and not the
  // state of the last visit.
  isOpen = false;
  GetRoomManager::OnEnable();
  AddClickHandler(openButton, EventButton::ClickHandler::Bind(this, &Vorn_02_01_01_01_Manager::Open));
}

void Vorn_02_01_01_01_Manager::UpdateScreen() {
  if (isOpen) {
    GetRoomManager::UpdateScreen();
  } else {
    SetViewSprite(closeSprite);
    // The base draw is skipped in this branch, so the pick-up button has to be hidden here.
    SetShown(getParam.GetButton, false);
  }
  SetShown(openButton, !isOpen);
}

void Vorn_02_01_01_01_Manager::Open(EventButton& eventButton) {
  PlayClickSound(eventButton);
  isOpen = true;
  UpdateScreen();
}
