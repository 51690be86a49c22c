/*
 * Holds the slots, item states and flag states in three lists, indexed by slot number or enum
 * value, and mirrors them to the save store through EasySaveManager. Awake loads or creates the
 * lists; after that a setter checks its index, changes one entry, calls Changed and writes that
 * whole list back, while the getters for items and flags read memory alone. The sound and started
 * settings have no copy here and go straight to and from the file.
 */
#include "game/state/data_manager.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/save/save_store.h"
#include "game/state/easy_save_manager.h"

namespace {

template <typename E>
int Index(E value) {
  return static_cast<int>(value);
}

template <typename T>
bool InRange(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

// Pads a stored list that is shorter than it must be; true when it changed.
template <typename T>
bool PadTo(std::vector<T>& list, int length, T filler) {
  if (static_cast<int>(list.size()) >= length) return false;
  list.resize(length, filler);
  return true;
}

// Tells whether a list under this key is present, has the right type tag and decodes.
// EasySaveManager::Load cannot answer that: with an empty default, a missing or damaged list looks
// the same as one stored empty.
template <typename T>
bool StoredAs(const std::string& key, const std::string& file) {
  engine::SaveStore* store = engine::Runtime::HasCurrent() ? engine::Runtime::Current().GetSaveStore() : nullptr;
  if (!store) return false;
  auto stored = store->Read(file, key);
  return stored && stored->typeTag == engine::SaveCodec<T>::Tag() &&
         engine::SaveCodec<T>::Decode(stored->payload).has_value();
}

}  // namespace

void DataManager::Register(engine::TypeRegistry& registry) {
  registry.Add<DataManager>("DataManager").Field("filePath", &DataManager::filePath);
}

void DataManager::Awake() {
  // Has to be set before the base Awake, which reads it to decide whether the object outlives its
  // scene.
  dontDestroyObject = false;
  SceneSingleton::Awake();
  Load();
  ResetInput();
}

void DataManager::Load() {
  if (!EasySaveManager::KeyExists(SAVE_KEY_DATA_CREATED, filePath)) {
    ResetData();
    // The mark goes in after the lists: if the game stops between the two steps, the next start
    // finds no mark and creates fresh lists again.
    EasySaveManager::Save(SAVE_KEY_DATA_CREATED, true, filePath);
    return;
  }
  // An empty default is enough for all three lists, because RepairLoadedLists pads them to full
  // length before anything reads them by index.
  belongingItems = EasySaveManager::Load(SAVE_KEY_ITEM_BELONGING, filePath, std::vector<ItemTypes>{});
  itemStatus = EasySaveManager::Load(SAVE_KEY_ITEM_STATUS, filePath, std::vector<ItemStatus>{});
  flagStatus = EasySaveManager::Load(SAVE_KEY_FLAG_STATUS, filePath, std::vector<LogicStatus>{});
  RepairLoadedLists();
  Changed();
}

// The game never writes a file with the mark but without its lists, yet a
// damaged or hand-edited one must not break Continue, whose first step reads
// every slot. Lists longer than usual are kept as stored.
void DataManager::RepairLoadedLists() {
  std::vector<std::string> repairs;
  auto fillUp = [&](auto& list, const std::string& key, int length, auto filler, const std::string& what) {
    using List = std::remove_reference_t<decltype(list)>;
    const bool readable = StoredAs<List>(key, filePath);
    // PadTo must stand first in the condition: the other way round, an unreadable list would skip
    // the padding and stay empty. Example: four stored slots gain two None entries and are
    // reported as "slot list short".
    if (PadTo(list, length, filler) || !readable) repairs.push_back(what + (readable ? " list short" : " list missing or unreadable"));
  };
  fillUp(belongingItems, SAVE_KEY_ITEM_BELONGING, SLOT_COUNT, ItemTypes::None, "slot");
  fillUp(itemStatus, SAVE_KEY_ITEM_STATUS, ITEM_COUNT, ItemStatus::None, "item");
  fillUp(flagStatus, SAVE_KEY_FLAG_STATUS, FLAG_COUNT, LogicStatus::None, "flag");
  // The cut comes before the loops below, so an item dropped here is not in seen and the second
  // loop can give it a free slot.
  if (static_cast<int>(belongingItems.size()) > SLOT_COUNT) {
    // Entries past the sixth slot can never be shown; the items they held are
    // given a slot below if one is free.
    belongingItems.resize(SLOT_COUNT);
    repairs.push_back("slot list long");
  }

  // Collects the items met in the slots. The first slot holding an item keeps it, and a later
  // repeat is emptied because insert reports that the item was already there.
  std::set<ItemTypes> seen;
  for (ItemTypes& slot : belongingItems) {
    if (slot == ItemTypes::None) continue;
    // The range test has to come first, since the branches after it use the slot's value as an
    // index into itemStatus.
    if (!InRange(itemStatus, Index(slot))) {
      repairs.push_back("slot holds no item (" + std::to_string(Index(slot)) + ")");
      slot = ItemTypes::None;
    } else if (!seen.insert(slot).second) {
      repairs.push_back("item " + std::to_string(Index(slot)) + " in two slots");
      slot = ItemTypes::None;
    } else if (itemStatus[Index(slot)] == ItemStatus::Used) {
      // A used item has left the bar for good; showing it would let it be used twice.
      repairs.push_back("used item " + std::to_string(Index(slot)) + " still in a slot");
      slot = ItemTypes::None;
    } else if (itemStatus[Index(slot)] == ItemStatus::None) {
      repairs.push_back("item " + std::to_string(Index(slot)) + " in a slot but never picked up");
      itemStatus[Index(slot)] = ItemStatus::Belonging;
    }
  }
  // The reverse check: items marked Belonging that no slot shows. Example: with item 3 Belonging
  // and slots 7, None, None and so on, item 3 goes into the second slot.
  for (int item = 0; item < static_cast<int>(itemStatus.size()); ++item) {
    if (itemStatus[item] != ItemStatus::Belonging || seen.count(static_cast<ItemTypes>(item))) continue;
    auto freeSlot = std::find(belongingItems.begin(), belongingItems.end(), ItemTypes::None);
    if (freeSlot == belongingItems.end()) {
      // Not added to repairs, because no list changed: the item stays Belonging without a slot,
      // and this case alone causes no write-back.
      engine::LogWarning("progress \"", filePath, "\": held item ", item, " has no free slot; left out of the bar");
      continue;
    }
    *freeSlot = static_cast<ItemTypes>(item);
    seen.insert(*freeSlot);
    repairs.push_back("held item " + std::to_string(item) + " in no slot");
  }

  if (repairs.empty()) return;
  std::string what;
  for (const auto& r : repairs) what += (what.empty() ? "" : "; ") + r;
  engine::LogWarning("progress \"", filePath, "\" was damaged (", what, "); repaired, the original kept in \"",
                     AsideFilePath(), "\"");
  // The copy reads the stored file, so it must be made before Save overwrites the three lists
  // there.
  KeepStoredCopyAside();
  Save();
}

void DataManager::KeepStoredCopyAside() const {
  engine::SaveStore* store = engine::Runtime::HasCurrent() ? engine::Runtime::Current().GetSaveStore() : nullptr;
  if (!store) return;
  for (const std::string* key : {&SAVE_KEY_DATA_CREATED, &SAVE_KEY_ITEM_BELONGING, &SAVE_KEY_ITEM_STATUS,
                                 &SAVE_KEY_FLAG_STATUS}) {
    // Tag and payload are copied as stored, without decoding, so even a list that cannot be read
    // is preserved. Keys the file does not have are skipped.
    if (auto stored = store->Read(filePath, *key)) store->Write(AsideFilePath(), *key, stored->typeTag, stored->payload);
  }
}

// Pictures that follow the lists redraw in their Update; a change made late in
// a step (an animation's end) still needs the step after it, which a window
// that sleeps between steps would otherwise not take.
void DataManager::Changed() {
  ++changeCount;
  engine::Runtime::Current().RequestStep(0);
}

void DataManager::Save() {
  EasySaveManager::Save(SAVE_KEY_ITEM_BELONGING, belongingItems, filePath);
  EasySaveManager::Save(SAVE_KEY_ITEM_STATUS, itemStatus, filePath);
  EasySaveManager::Save(SAVE_KEY_FLAG_STATUS, flagStatus, filePath);
}

void DataManager::ResetData() {
  // Using assign also brings a list that was loaded longer than usual back to its normal length.
  belongingItems.assign(SLOT_COUNT, ItemTypes::None);
  itemStatus.assign(ITEM_COUNT, ItemStatus::None);
  flagStatus.assign(FLAG_COUNT, LogicStatus::None);
  Changed();
  Save();
}

void DataManager::SaveSoundSetting(bool isSoundOff) { EasySaveManager::Save(SAVE_KEY_SOUND_SETTINGS, isSoundOff, filePath); }

// Answers false, meaning sound on, until a setting has been stored.
bool DataManager::LoadSoundSetting() { return EasySaveManager::Load(SAVE_KEY_SOUND_SETTINGS, filePath, false); }

void DataManager::SaveGameStarted(bool isStarted) { EasySaveManager::Save(SAVE_KEY_GAME_STARTED, isStarted, filePath); }

bool DataManager::LoadGameStarted() { return EasySaveManager::Load(SAVE_KEY_GAME_STARTED, filePath, false); }

// Changes the slot only. The caller must keep the item's state in step through SaveItemStatus: on
// the next load, a slot whose item is Used is emptied, and one whose item is still None turns that
// item into Belonging.
void DataManager::SaveBelongingItem(int index, ItemTypes type) {
  if (!InRange(belongingItems, index)) {
    engine::LogError("slot ", index, " does not exist; item ", Index(type), " not stored");
    return;
  }
  belongingItems[index] = type;
  Changed();
  EasySaveManager::Save(SAVE_KEY_ITEM_BELONGING, belongingItems, filePath);
}

// Leaves the slots alone: an item set to Used here still stands in its slot until
// SaveBelongingItem clears it.
void DataManager::SaveItemStatus(ItemTypes type, ItemStatus status) {
  if (!InRange(itemStatus, Index(type))) {
    engine::LogError("item ", Index(type), " does not exist; its state not stored");
    return;
  }
  itemStatus[Index(type)] = status;
  Changed();
  EasySaveManager::Save(SAVE_KEY_ITEM_STATUS, itemStatus, filePath);
}

void DataManager::SaveFlagStatus(LogicFlags flagType, LogicStatus status) {
  if (!InRange(flagStatus, Index(flagType))) {
    engine::LogError("flag ", Index(flagType), " does not exist; its state not stored");
    return;
  }
  flagStatus[Index(flagType)] = status;
  Changed();
  EasySaveManager::Save(SAVE_KEY_FLAG_STATUS, flagStatus, filePath);
}

ItemTypes DataManager::GetBelongingItem(int index) const {
  return InRange(belongingItems, index) ? belongingItems[index] : ItemTypes::None;
}

ItemStatus DataManager::getItemStatus(ItemTypes type) const {
  return InRange(itemStatus, Index(type)) ? itemStatus[Index(type)] : ItemStatus::None;
}

LogicStatus DataManager::GetFlagStatus(LogicFlags flagType) const {
  return InRange(flagStatus, Index(flagType)) ? flagStatus[Index(flagType)] : LogicStatus::None;
}

bool DataManager::IsClearFlag(LogicFlags flagType) const { return GetFlagStatus(flagType) == LogicStatus::Clear; }

// True for held and used items alike. Example: a Used item gives true here and in UsedItem, but
// false in BelongItem.
bool DataManager::GotItem(ItemTypes type) const { return getItemStatus(type) != ItemStatus::None; }

bool DataManager::BelongItem(ItemTypes type) const { return getItemStatus(type) == ItemStatus::Belonging; }

bool DataManager::UsedItem(ItemTypes type) const { return getItemStatus(type) == ItemStatus::Used; }

// Sized by FLAG_COUNT and not by flagStatus, so extra entries of an overlong stored flag list have
// a state but no reset mark.
void DataManager::ResetInput() { resetList.assign(FLAG_COUNT, true); }

void DataManager::SaveInput(LogicFlags flagType) {
  if (!InRange(resetList, Index(flagType))) {
    engine::LogError("flag ", Index(flagType), " does not exist; no reset mark to clear");
    return;
  }
  // From here NeedReset answers false for this flag until ResetInput marks every flag again, as
  // Awake does.
  resetList[Index(flagType)] = false;
}

bool DataManager::NeedReset(LogicFlags flagType) const {
  return InRange(resetList, Index(flagType)) && resetList[Index(flagType)];
}
