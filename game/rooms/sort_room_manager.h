#pragma once
#include <string>
#include <vector>

#include "game/rooms/base_room_manager.h"

// A placement puzzle: the player puts inventory items onto plates and takes
// them back; it is solved when every plate holds its answer. What lies on a
// plate lives in the progress store under the plate's flag (an ItemTypes
// value, 0 for an empty plate), so plates survive restarts; an item lying on
// a plate is stored as Used.
//
// No item is ever lost: a tap that would take an item back into a full bar
// changes nothing, and a swap places the selected item first, which frees
// the slot its predecessor goes into.
class SortRoomManager : public BaseRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  void OnAnimeStart() override;
  // Every plate on the tapped spot gets the tap, not only the first.
  virtual void OnSortClicked(EventButton& eventButton);
  virtual void OnPlateClicked(LogicFlags flag, EventButton& eventButton);
  // Runs when the puzzle is solved, before its animation starts.
  virtual void Correct();
  // Shows `image` with the plate's picture of `status` when `status` is one
  // of the answers, and hides it otherwise.
  virtual void ShowItem(LogicStatus status, engine::Ref<engine::Image> image, const std::vector<engine::Sprite>& sprites);
  virtual void DisableSort();

  // The item lying on the plate; None for an empty plate and for a stored
  // value that is no item (a damaged save).
  static ItemTypes PlateItem(LogicFlags flag);
  bool IsAnswer(ItemTypes item) const;
  bool Solved() const;

  engine::Sprite defaultSprite;
  std::vector<SortParameter> sortParams;
  LogicFlags logicFlag = LogicFlags::LogicFlag001;
  std::vector<ItemTypes> answers;
  AnimeParameterList animeParam;

 private:
  std::string correctSound = "correct";
};

// Offers an item to pick up once the placement puzzle is solved.
class GetAfterSortRoomManager : public SortRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void UpdateScreen() override;
  virtual void GetItem(EventButton& eventButton);

  GetParameter getParam;  // its GetButton is optional
};

// Moves to another view once the solving animation has played; the view is
// not redrawn.
class MoveAfterSortRoomManager : public SortRoomManager {
 public:
  static void Register(engine::TypeRegistry& registry);

 protected:
  void OnAnimeEnd() override;

  engine::Ref<Room> destinationRoom;
};
