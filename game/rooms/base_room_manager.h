#pragma once
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui.h"
#include "game/rooms/event_button.h"
#include "game/rooms/room_parameters.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

class Room;

// The controller of one view (a wall or a close-up). A view keeps no progress
// of its own: every activation redraws it from the progress store, and its
// spots' handlers are registered only while it is active, so a tap reaches the
// current view alone. Handlers are bound to the view and to an overridable
// operation, so a subclass that overrides a tap handler receives the taps.
//
// The view's picture is the Image on the view's own object; animations play
// their frames on it.
class BaseRoomManager : public engine::Component {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  // Disconnects what the view connected while enabled, so a view never lists
  // by hand what it subscribed.
  void OnDisable() override;
  virtual void UpdateScreen() = 0;
  // Connects a tap handler until the view is disabled; a missing button is skipped.
  void AddClickHandler(engine::Ref<EventButton> button, EventButton::ClickHandler handler);
  // Keeps a connection until the view is disabled.
  void WhileEnabled(engine::ScopedConnection connection) { whileEnabled.Add(std::move(connection)); }
  // OnAnimeStart at once, then the frames (the game UI hidden and locked),
  // then OnAnimeEnd; an empty list runs both within the starting call. The
  // caller starts it on this view; leaving the view ends it without
  // OnAnimeEnd.
  virtual engine::Routine DoAnimation(AnimeParameterList animeList);
  virtual void OnAnimeStart();
  virtual void OnAnimeEnd();
  // Adds the item whether or not it was taken before: the views hide the
  // spot once it has been.
  virtual void ClickGetButton(const GetParameter& param, EventButton& eventButton);
  virtual void ClickUseButton(const UseParameter& param, EventButton& eventButton);
  // The use test: false, changing nothing, unless param's item is selected;
  // otherwise removes it (if RemoveItem) and sets UsedFlag (if any).
  virtual bool UsedItem(const UseParameter& param);
  // UsedFlag, when set, alone decides; otherwise the item's stored Used.
  virtual bool WasItemUsed(const UseParameter& param);

  // Helpers shared by every view.
  engine::Image* ViewImage() const;
  void SetViewSprite(const engine::Sprite& sprite) const;
  engine::Sprite ViewSprite() const;
  void StartAnimation(const AnimeParameterList& animeList);
  void MoveTo(const engine::Ref<Room>& room) const;
  static void PlayClickSound(const EventButton& eventButton);
  // The silent sign of a refusal at a spot (an item that does nothing there,
  // a lock that cannot turn, a locked door): the part of the view's picture
  // under the spot wiggles, and so does the selected item in the bar.
  void ShowRefusal(engine::GameObject& spot) const;
  // The sign that a tap on a spot took: the thing under it swells briefly.
  void ShowPress(engine::GameObject& spot) const;
  // Show or hide an optional object; a missing one is skipped.
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
  static void SetShown(const engine::Ref<EventButton>& button, bool shown);
  static void SetShown(const engine::Ref<engine::Image>& image, bool shown);
  static bool Taken(ItemTypes item);
  static bool FlagSet(LogicFlags flag);

 private:
  // A gift that cannot enter the bar would be lost: the whole use is refused.
  static bool GiftFits(const UseParameter& param);
  // The spot's cut-out of the view's picture, shown and placed over the part
  // of the spot inside the view; null when there is nothing to cut.
  engine::GameObject* ShowCutOut(engine::GameObject& spot) const;

  engine::Subscriptions whileEnabled;
};
