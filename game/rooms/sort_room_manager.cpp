/*
 * Moves items between the inventory bar and the plates and compares the plates with answers after
 * each tap. OnSortClicked finds the plates of the tapped spot, and OnPlateClicked updates the bar
 * and the progress store, then either finishes the puzzle or redraws from the stored values.
 * Position matters: plate i has to hold answers[i]. The subclasses differ in what follows: one
 * offers a pick-up in the same view, the other moves to another room.
 */
#include "game/rooms/sort_room_manager.h"

#include <algorithm>

#include "engine/data/type_registry.h"
#include "game/inventory/item_manager.h"
#include "game/navigation/room.h"
#include "game/state/data_manager.h"
#include "game/state/sounds.h"

namespace {

constexpr int kEmptyPlate = 0;

// A plate's flag carries an item number cast to LogicStatus, so testing it for Clear says nothing
// about the puzzle; only logicFlag does that.
void StorePlate(LogicFlags flag, int value) {
  DataManager::Instance()->SaveFlagStatus(flag, static_cast<LogicStatus>(value));
}

int StoredValue(LogicFlags flag) { return static_cast<int>(DataManager::Instance()->GetFlagStatus(flag)); }

}  // namespace

void SortRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<SortRoomManager>("SortRoomManager", "BaseRoomManager")
      .Field("defaultSprite", &SortRoomManager::defaultSprite)
      .Field("sortParams", &SortRoomManager::sortParams)
      .Field("logicFlag", &SortRoomManager::logicFlag)
      .Field("answers", &SortRoomManager::answers)
      .Field("animeParam", &SortRoomManager::animeParam)
      .Field("correctSound", &SortRoomManager::correctSound);
}

void SortRoomManager::OnEnable() {
  BaseRoomManager::OnEnable();
  for (const SortParameter& plate : sortParams)
    AddClickHandler(plate.SortButton, EventButton::ClickHandler::Bind(this, &SortRoomManager::OnSortClicked));
}

void SortRoomManager::UpdateScreen() {
  SetViewSprite(defaultSprite);
  const bool solved = FlagSet(logicFlag);
  for (const SortParameter& plate : sortParams) {
    ShowItem(DataManager::Instance()->GetFlagStatus(plate.SortLogicFlag), plate.ItemImage, plate.ItemSprites);
    // A solved puzzle still shows the items on its plates but takes no more taps.
    SetShown(plate.SortButton, !solved);
  }
}

void SortRoomManager::OnAnimeStart() { DisableSort(); }

void SortRoomManager::OnSortClicked(EventButton& eventButton) {
  for (const SortParameter& plate : sortParams)
    if (plate.SortButton.Get() == &eventButton) OnPlateClicked(plate.SortLogicFlag, eventButton);
}

void SortRoomManager::OnPlateClicked(LogicFlags flag, EventButton& eventButton) {
  ItemManager* items = ItemManager::Instance();
  bool changed = false;

  // -1 is the value a plate starts with in some saves; a tap makes it empty.
  if (StoredValue(flag) == static_cast<int>(LogicFlags::None)) {
    StorePlate(flag, kEmptyPlate);
    // Counts as a change even if no item moves afterwards, so the tap sounds and redraws instead
    // of showing a refusal.
    changed = true;
  }
  const ItemTypes onPlate = PlateItem(flag);
  const ItemTypes selected = items->GetSelectedItem();

  // An item the bar already has needs no free slot; otherwise a negative next index means the bar
  // is full and the plate's item has to stay.
  const bool roomForPlate = onPlate != ItemTypes::None && (items->HaveItem(onPlate) || items->getNextItemIndex() >= 0);
  if (IsAnswer(selected)) {
    // The plate's item goes back first, into the first free slot. Only a full
    // bar places first, so that the slot the selected item frees takes it.
    const bool takeBackFirst = roomForPlate && onPlate != selected;
    if (takeBackFirst) items->AddItem(onPlate);
    // With X on the plate and Y selected, a bar with room has already received X; a full bar gets
    // it only after Y is removed below. If the plate already holds the selected item, the same
    // value is stored again and nothing is handed back.
    StorePlate(flag, static_cast<int>(selected));
    items->RemoveItem(selected);
    if (!takeBackFirst && onPlate != ItemTypes::None && onPlate != selected) items->AddItem(onPlate);
    changed = true;
  } else if (roomForPlate) {
    // Also reached while an unsuitable item is selected: the tap then takes the plate's item back
    // rather than refusing.
    items->AddItem(onPlate);
    StorePlate(flag, kEmptyPlate);
    changed = true;
  }

  if (Solved()) {
    RestartSound(correctSound);
    // Stored before the animation, so OnAnimeEnd and any redraw after it already find the puzzle
    // solved.
    DataManager::Instance()->SaveFlagStatus(logicFlag, LogicStatus::Clear);
    Correct();
    StartAnimation(animeParam);
    // Leaves without a redraw: with an empty animeParam the animation's end has already run, and
    // in MoveAfterSortRoomManager that has already called MoveTo.
    return;
  }
  // A tap that changes nothing while no item is selected, such as one on an empty plate, gives no
  // sign at all.
  if (changed) {
    RestartSound(eventButton.ClickSound());
    UpdateScreen();
  } else if (selected != ItemTypes::None) {
    // An item that does not belong on the plates: silent, but seen.
    ShowRefusal(eventButton.gameObject());
  }
}

void SortRoomManager::Correct() {}

void SortRoomManager::ShowItem(LogicStatus status, engine::Ref<engine::Image> image,
                               const std::vector<engine::Sprite>& sprites) {
  const auto found = std::find(answers.begin(), answers.end(), static_cast<ItemTypes>(status));
  const bool onPlate = found != answers.end();
  SetShown(image, onPlate);
  if (!onPlate) return;
  // The item's position in answers, not the plate's own position, picks the picture. With answers
  // Item004, Item007, Item002, a plate holding Item007 gives j = 1 and shows sprites[1]; a list
  // too short for j gives an empty sprite.
  const auto j = static_cast<std::size_t>(found - answers.begin());
  if (engine::Image* i = image.Get()) i->sprite = j < sprites.size() ? sprites[j] : engine::Sprite{};
}

void SortRoomManager::DisableSort() {
  for (const SortParameter& plate : sortParams) {
    SetShown(plate.SortButton, false);
    SetShown(plate.ItemImage, false);
  }
}

ItemTypes SortRoomManager::PlateItem(LogicFlags flag) {
  const int value = StoredValue(flag);
  // Rejects numbers outside the item range before the cast, so a bad stored value never reaches
  // the inventory as an item.
  if (value <= kEmptyPlate || value > static_cast<int>(ItemTypes::Item050)) return ItemTypes::None;
  return static_cast<ItemTypes>(value);
}

// Item001 shares its number with the empty plate, so it can never be placed.
bool SortRoomManager::IsAnswer(ItemTypes item) const {
  if (item == ItemTypes::None || static_cast<int>(item) == kEmptyPlate) return false;
  return std::find(answers.begin(), answers.end(), item) != answers.end();
}

bool SortRoomManager::Solved() const {
  // Fewer plates than answers can never be solved, and the test keeps sortParams[i] in range.
  // Plates beyond the last answer are not checked: with four plates and three answers, the fourth
  // may hold anything.
  if (sortParams.size() < answers.size()) return false;
  for (std::size_t i = 0; i < answers.size(); ++i)
    if (StoredValue(sortParams[i].SortLogicFlag) != static_cast<int>(answers[i])) return false;
  return true;
}

void GetAfterSortRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<GetAfterSortRoomManager>("GetAfterSortRoomManager", "SortRoomManager")
      .Field("getParam", &GetAfterSortRoomManager::getParam);
}

void GetAfterSortRoomManager::OnEnable() {
  SortRoomManager::OnEnable();
  AddClickHandler(getParam.GetButton, EventButton::ClickHandler::Bind(this, &GetAfterSortRoomManager::GetItem));
}

// Replaces the base redraw instead of extending it: once solved, the items are hidden along with
// the plate spots, since BeforeSprite or AfterSprite now stands for the whole view.
void GetAfterSortRoomManager::UpdateScreen() {
  engine::Sprite picture;
  if (FlagSet(logicFlag)) {
    picture = Taken(getParam.ItemType) ? getParam.AfterSprite : getParam.BeforeSprite;
    DisableSort();
  } else {
    picture = defaultSprite;
    for (const SortParameter& plate : sortParams) {
      ShowItem(DataManager::Instance()->GetFlagStatus(plate.SortLogicFlag), plate.ItemImage, plate.ItemSprites);
      SetShown(plate.SortButton, true);
    }
  }
  SetViewSprite(picture);
  // The pick-up spot follows the chosen picture, not the flag, so BeforeSprite has to differ from
  // both defaultSprite and AfterSprite for the spot to appear only between solving and taking.
  SetShown(getParam.GetButton, picture == getParam.BeforeSprite);
}

void GetAfterSortRoomManager::GetItem(EventButton& eventButton) { ClickGetButton(getParam, eventButton); }

void MoveAfterSortRoomManager::Register(engine::TypeRegistry& registry) {
  registry.Add<MoveAfterSortRoomManager>("MoveAfterSortRoomManager", "SortRoomManager")
      .Field("destinationRoom", &MoveAfterSortRoomManager::destinationRoom);
}

// Once logicFlag is Clear, UpdateScreen hides the plate spots, so a later visit offers no plate
// tap that leads here again.
void MoveAfterSortRoomManager::OnAnimeEnd() { MoveTo(destinationRoom); }
