#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/scene_singleton.h"
#include "game/state/types.h"

namespace engine {
class TypeRegistry;
}

// The player's progress in the stage: the six inventory slots, the state of
// every item and of every puzzle or event flag, written through to the save
// store on every change so the game can be killed at any moment. The reset
// marks (which dial puzzles still have to clear their inputs) live in memory
// only.
//
// Every index is checked: a read outside its list answers None (false for the
// reset marks), a write outside it changes nothing and logs one line. A
// damaged progress file is repaired when it is loaded (see Load).
class DataManager final : public SceneSingleton<DataManager> {
 public:
  static inline const std::string SAVE_KEY_DATA_CREATED = "is_data_created";
  static inline const std::string SAVE_KEY_ITEM_BELONGING = "item_belonging";
  static inline const std::string SAVE_KEY_ITEM_STATUS = "item_status";
  static inline const std::string SAVE_KEY_FLAG_STATUS = "flag_status";
  static inline const std::string SAVE_KEY_SOUND_SETTINGS = "sound_setting";
  static inline const std::string SAVE_KEY_GAME_STARTED = "is_game_started";

  static constexpr int SLOT_COUNT = 6;
  static constexpr int ITEM_COUNT = static_cast<int>(ItemTypes::MAX);
  static constexpr int FLAG_COUNT = static_cast<int>(LogicFlags::Max);

  static void Register(engine::TypeRegistry& registry);

  // First run (no "is_data_created"): fresh lists, then the mark. Otherwise
  // the three lists as stored, repaired where they are damaged: a missing or
  // unreadable list becomes a fresh one, a short one is padded with None, slot
  // entries that are no item, repeat an earlier slot or hold a used item become
  // None, an item in a slot is Belonging, and a Belonging item in no slot goes into the first
  // free one. A repaired file is copied aside first, then written back.
  void Load();
  // Writes "item_belonging", "item_status" and "flag_status", in this order.
  void Save();
  // Fresh lists, saved. The mark, the sound switch, the started mark, the
  // collection file and the reset marks are left alone.
  void ResetData();

  void SaveSoundSetting(bool isSoundOff);
  bool LoadSoundSetting();
  void SaveGameStarted(bool isStarted);
  bool LoadGameStarted();

  void SaveBelongingItem(int index, ItemTypes type);
  void SaveItemStatus(ItemTypes type, ItemStatus status);
  void SaveFlagStatus(LogicFlags flagType, LogicStatus status);

  ItemTypes GetBelongingItem(int index) const;
  ItemStatus getItemStatus(ItemTypes type) const;
  LogicStatus GetFlagStatus(LogicFlags flagType) const;
  bool IsClearFlag(LogicFlags flagType) const;
  bool GotItem(ItemTypes type) const;
  bool BelongItem(ItemTypes type) const;
  bool UsedItem(ItemTypes type) const;

  void ResetInput();
  void SaveInput(LogicFlags flagType);
  bool NeedReset(LogicFlags flagType) const;

  // Counts the changes of the lists (loads, resets, writes), so a picture
  // that follows them redraws only when they changed.
  std::uint64_t ChangeCount() const { return changeCount; }

  const std::string& FilePath() const { return filePath; }
  // The name of the save file that a repaired progress file is copied to.
  std::string AsideFilePath() const { return filePath + ".damaged"; }

 protected:
  void Awake() override;

  std::string filePath;

 private:
  void RepairLoadedLists();
  void Changed();
  void KeepStoredCopyAside() const;

  std::vector<ItemTypes> belongingItems;
  std::vector<ItemStatus> itemStatus;
  std::vector<LogicStatus> flagStatus;
  std::vector<bool> resetList;
  std::uint64_t changeCount = 0;
};
