/*
 * Runs a chain of one talk and four gifts on a single view. Each handler either saves the talk
 * flag or passes its gift to ClickUseButton, and UpdateScreen rebuilds the picture, spots and
 * balloons from saved items and flags alone. The chain therefore has no step counter: a step is
 * known by what was used, taken or solved before it, and a new step needs its condition in each
 * line it affects.
 */
#include "game/stage/vorn_01_04_03_manager.h"

#include "engine/data/type_registry.h"
#include "game/state/data_manager.h"

void Vorn_01_04_03_Manager::Register(engine::TypeRegistry& registry) {
  using M = Vorn_01_04_03_Manager;
  registry.Add<M>("Vorn_01_04_03_Manager", "BaseRoomManager")
      .Field("no1Sprite", &M::no1Sprite)
      .Field("no2Sprite", &M::no2Sprite)
      .Field("no3Sprite", &M::no3Sprite)
      .Field("no4Sprite", &M::no4Sprite)
      .Field("no5Sprite", &M::no5Sprite)
      .Field("talkFlag", &M::talkFlag)
      .Field("talkButton", &M::talkButton)
      .Field("balloon", &M::balloon)
      .Field("useScissors", &M::useScissors)
      .Field("boxZoomButton", &M::boxZoomButton)
      .Field("capZoomButton", &M::capZoomButton)
      .Field("useCloak", &M::useCloak)
      .Field("buttonZoomButton", &M::buttonZoomButton)
      .Field("useGlass", &M::useGlass)
      .Field("buttonPaperButton", &M::buttonPaperButton)
      .Field("useCandy", &M::useCandy)
      .Field("cloakBalloon", &M::cloakBalloon)
      .Field("glassBalloon", &M::glassBalloon)
      .Field("candyBalloon", &M::candyBalloon)
      // The items and flags its code and the hints test by name; the content check holds scenes to them.
      .Expects("useScissors.ItemType", ItemTypes::Item006)
      .Expects("useCloak.ItemType", ItemTypes::Item016)
      .Expects("useGlass.ItemType", ItemTypes::Item019)
      .Expects("useCandy.ItemType", ItemTypes::Item021)
      .Expects("useCandy.ItemGotAfterUsed", ItemTypes::Item022)
      // The sofa's pictures no1..no5 follow the gifts and the nippers.
      .PicturesFollow("useScissors")
      .PicturesFollow("useCloak")
      .PicturesFollow("useGlass")
      .PicturesFollow(ItemTypes::Item020);
}

void Vorn_01_04_03_Manager::OnEnable() {
  using M = Vorn_01_04_03_Manager;
  BaseRoomManager::OnEnable();
  AddClickHandler(talkButton, EventButton::ClickHandler::Bind(this, &M::Talk));
  AddClickHandler(useScissors.UseButton, EventButton::ClickHandler::Bind(this, &M::UseScissors));
  AddClickHandler(useCloak.UseButton, EventButton::ClickHandler::Bind(this, &M::UseCloak));
  AddClickHandler(useGlass.UseButton, EventButton::ClickHandler::Bind(this, &M::UseGlass));
  AddClickHandler(useCandy.UseButton, EventButton::ClickHandler::Bind(this, &M::UseCandy));
}

// The picture is chosen from the latest gift backwards, because earlier gifts stay used. With
// scissors and cloak given but not the glass, the first two tests fail and no3Sprite is drawn.
// Once the glass is given it is no5Sprite until Item020 is taken, then no4Sprite.
void Vorn_01_04_03_Manager::UpdateScreen() {
  const bool talked = FlagSet(talkFlag);
  const bool scissors = WasItemUsed(useScissors);
  const bool cloak = WasItemUsed(useCloak);
  const bool glass = WasItemUsed(useGlass);
  const bool candy = WasItemUsed(useCandy);
  const bool litMatch = Taken(ItemTypes::Item018);
  const bool nippers = Taken(ItemTypes::Item020);
  const bool doorSolved = FlagSet(LogicFlags::LogicFlag011);

  // The candy leaves the picture as the glass left it.
  SetViewSprite(glass && nippers ? no4Sprite
                : glass          ? no5Sprite
                : cloak          ? no3Sprite
                : scissors       ? no2Sprite
                                 : no1Sprite);
  SetShown(talkButton, !talked);
  SetShown(balloon, talked && !scissors);
  SetShown(useScissors.UseButton, talked && !scissors);
  SetShown(boxZoomButton, scissors);
  // LogicFlag011 swaps this zoom for the cloak's spot on the next line, so the two are never shown
  // together. The box zoom above has no such end and stays once the scissors are used.
  SetShown(capZoomButton, scissors && !doorSolved);
  SetShown(useCloak.UseButton, talked && scissors && doorSolved && !cloak);
  // Taking Item018 closes this zoom and opens the glass's spot below; were litMatch missing from
  // either line, both could be shown at once.
  SetShown(buttonZoomButton, talked && scissors && cloak && !litMatch);
  SetShown(useGlass.UseButton, talked && scissors && cloak && litMatch && !glass);
  // The same swap again: the paper's zoom gives way to the candy's spot when Item020 is taken.
  SetShown(buttonPaperButton, glass && !nippers);
  SetShown(useCandy.UseButton, glass && nippers && !candy);
  // The balloons leave out the conditions that hold back the spots. After the scissors, with
  // LogicFlag011 not yet Clear, the cloak's balloon and the cap zoom are shown but the cloak's
  // spot is not.
  SetShown(cloakBalloon, talked && scissors && !cloak);
  SetShown(glassBalloon, talked && cloak && !glass);
  SetShown(candyBalloon, talked && glass && !candy);
}

void Vorn_01_04_03_Manager::OnAnimeStart() {
  // The balloons are listed by address so that SetShown gets the members themselves, not copies. A
  // balloon added for another gift has to join this list, or it would stay drawn during
  // animations.
  for (const auto* wish : {&balloon, &cloakBalloon, &glassBalloon, &candyBalloon}) SetShown(*wish, false);
}

void Vorn_01_04_03_Manager::Talk(EventButton& eventButton) {
  PlayClickSound(eventButton);
  // The flag must be saved before the redraw, which reads it back: in the other order the talk
  // button would stay and the scissors' spot would not appear. No animation is started here, so
  // the redraw is called directly.
  DataManager::Instance()->SaveFlagStatus(talkFlag, LogicStatus::Clear);
  UpdateScreen();
}

void Vorn_01_04_03_Manager::UseScissors(EventButton& eventButton) { ClickUseButton(useScissors, eventButton); }

void Vorn_01_04_03_Manager::UseCloak(EventButton& eventButton) { ClickUseButton(useCloak, eventButton); }

void Vorn_01_04_03_Manager::UseGlass(EventButton& eventButton) { ClickUseButton(useGlass, eventButton); }

void Vorn_01_04_03_Manager::UseCandy(EventButton& eventButton) { ClickUseButton(useCandy, eventButton); }
