/*
 * Takes one view through four stages, worked out afresh on every redraw from three stored uses:
 * Item009, the tea and the pencil. OnEnable binds the taps: two go on to ClickUseButton, the third
 * starts the dream. The dreaming mark ties Sleeping to OnAnimeEnd, which stores LogicFlag017 when
 * a marked animation ends.
 */
#include "game/stage/vorn_02_04_02_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void Vorn_02_04_02_Manager::Register(engine::TypeRegistry& registry) {
  using M = Vorn_02_04_02_Manager;
  registry.Add<M>("Vorn_02_04_02_Manager", "BaseRoomManager")
      .Field("no1Sprite", &M::no1Sprite)
      .Field("no2Sprite", &M::no2Sprite)
      .Field("no4Sprite", &M::no4Sprite)
      .Field("no5Sprite", &M::no5Sprite)
      .Field("zoomBalloon", &M::zoomBalloon)
      .Field("sleepAnimeButton", &M::sleepAnimeButton)
      .Field("sleepAnimeParam", &M::sleepAnimeParam)
      .Field("balloon", &M::balloon)
      .Field("useTeaParam", &M::useTeaParam)
      .Field("eraserZoomButton", &M::eraserZoomButton)
      .Field("usePenParam", &M::usePenParam)
      .Field("balloonPen", &M::balloonPen)
      .Field("hintZoomButton", &M::hintZoomButton)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("useTeaParam.ItemType", ItemTypes::Item014)
      .Expects("usePenParam.ItemType", ItemTypes::Item024)
      // The desk mouse's pictures follow the tea, the pencil and the balloon's dart.
      .PicturesFollow("useTeaParam")
      .PicturesFollow("usePenParam")
      .PicturesFollow(ItemTypes::Item009);
}

void Vorn_02_04_02_Manager::OnEnable() {
  using M = Vorn_02_04_02_Manager;
  dreaming = false;
  BaseRoomManager::OnEnable();
  AddClickHandler(sleepAnimeButton, EventButton::ClickHandler::Bind(this, &M::Sleeping));
  AddClickHandler(useTeaParam.UseButton, EventButton::ClickHandler::Bind(this, &M::UseTea));
  AddClickHandler(usePenParam.UseButton, EventButton::ClickHandler::Bind(this, &M::UsePen));
}

void Vorn_02_04_02_Manager::UpdateScreen() {
  // No use parameter of this view covers Item009, so its state is read from the stored progress
  // directly.
  const bool awake = DataManager::Instance()->UsedItem(ItemTypes::Item009);
  const bool tea = WasItemUsed(useTeaParam);
  const bool pen = WasItemUsed(usePenParam);
  // The latest step wins: with Item009 and the tea used but not the pencil, no4Sprite is drawn.
  SetViewSprite(pen ? no5Sprite : tea ? no4Sprite : awake ? no2Sprite : no1Sprite);
  SetShown(zoomBalloon, !awake);
  SetShown(sleepAnimeButton, !awake);
  SetShown(balloon, awake && !tea);
  SetShown(useTeaParam.UseButton, awake && !tea);
  // Tests the tea alone, so it stays on offer after the pencil, unlike the two objects below.
  SetShown(eraserZoomButton, tea);
  SetShown(balloonPen, tea && !pen);
  SetShown(usePenParam.UseButton, tea && !pen);
  SetShown(hintZoomButton, pen);
}

// Hides both balloons whichever animation starts; the next UpdateScreen decides anew which one is
// shown.
void Vorn_02_04_02_Manager::OnAnimeStart() {
  SetShown(balloon, false);
  SetShown(balloonPen, false);
}

void Vorn_02_04_02_Manager::OnAnimeEnd() {
  // Stored before the base handler runs, so that its work already finds the flag set.
  if (dreaming) DataManager::Instance()->SaveFlagStatus(LogicFlags::LogicFlag017, LogicStatus::Clear);
  dreaming = false;
  BaseRoomManager::OnAnimeEnd();
}

void Vorn_02_04_02_Manager::Sleeping(EventButton& eventButton) {
  PlayClickSound(eventButton);
  // Leaving the view mid-dream ends it without OnAnimeEnd: the next
  // animation of the view must not count as the dream seen.
  dreaming = true;
  // Started after the mark is set, so an end reported from within this call would still count.
  StartAnimation(sleepAnimeParam);
}

void Vorn_02_04_02_Manager::UseTea(EventButton& eventButton) { ClickUseButton(useTeaParam, eventButton); }

void Vorn_02_04_02_Manager::UsePen(EventButton& eventButton) { ClickUseButton(usePenParam, eventButton); }
