// Save values as a damaged or hand-edited database may hold them.
//
// Every decoder reads the raw bytes; a value that decodes re-encodes to a text
// that decodes to the same value. Then the progress file's keys are stored,
// each absent, well typed, of another type or garbage, and the game starts on
// that store: afterwards no item lies in two slots, every slot item is held,
// a held item is in a slot while one is free, and the store holds exactly the
// lists the game has in memory.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/save/save_codec.h"
#include "engine/save/save_store.h"
#include "fuzz_support.h"
#include "game/state/data_manager.h"
#include "game/state/easy_save_manager.h"

namespace {

using engine::SaveCodec;
using ItemList = std::vector<ItemTypes>;
using StatusList = std::vector<ItemStatus>;
using FlagList = std::vector<LogicStatus>;

// Must equal the filePath in the scene written by Setup, so that the game loads the values stored
// here.
constexpr const char* kFile = "progress";

// Floats are compared by their bits, since == would call a NaN unequal to itself and 0.0 equal to
// -0.0. Two NaNs count as the same whatever their bits.
bool Same(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}
template <typename T>
bool Same(const T& a, const T& b) {
  return a == b;
}

template <typename T>
void RoundTrip(const std::string& bytes) {
  // Refusing the bytes is a valid answer; only a value that was accepted has to survive the second
  // trip.
  const auto value = SaveCodec<T>::Decode(bytes);
  if (!value) return;
  const auto again = SaveCodec<T>::Decode(SaveCodec<T>::Encode(*value));
  if (!again || !Same(*again, *value)) fuzz::Broken("a decoded value does not survive encoding");
}

// The members are built before the constructor body runs, in the order declared: scratch has to
// precede loader, which takes its path. The loader may be built before the files exist because the
// list is read only after they are written.
struct Setup {
  Setup() {
    fuzz::SilenceLog();
    scratch.Write("content/scenes.json", R"({"scenes": ["scenes/data.json"]})");
    scratch.Write("content/scenes/data.json",
                  R"({"name": "Data", "objects": [{"name": "Data", "components": [{"type": "DataManager", "filePath": "progress"}]}]})");
    if (!loader.ReadSceneList().empty()) fuzz::Broken("the fuzzer's own scene list did not read");
  }
  fuzz::ScratchFolder scratch;
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  engine::SceneLoader loader{app::Types(), scratch.path / "content"};
};

// The order gives meaning to the index drawn in StoreValue, so a reordering changes what kept
// inputs do.
const std::vector<std::string>& Tags() {
  static const std::vector<std::string> tags{SaveCodec<bool>::Tag(),   SaveCodec<std::int32_t>::Tag(),
                                             SaveCodec<float>::Tag(),  SaveCodec<std::string>::Tag(),
                                             SaveCodec<ItemList>::Tag(), SaveCodec<StatusList>::Tag(),
                                             SaveCodec<FlagList>::Tag()};
  return tags;
}

// One stored value: mostly the tags and shapes a real save has, so that the
// fuzzer spends its time in the repair rather than in the type check.
void StoreValue(FuzzedDataProvider& in, engine::SaveStore& store, const std::string& key) {
  // 0 leaves the key out, 1 stores random bytes and 2 stores an encoded list of integers.
  const int shape = in.ConsumeIntegralInRange(0, 2);
  if (shape == 0) return;  // the key is absent
  // The range includes the size itself: with seven tags, 0 to 6 pick a known tag and 7 asks for a
  // random one.
  const std::size_t tagIndex = in.ConsumeIntegralInRange<std::size_t>(0, Tags().size());
  const std::string tag = tagIndex < Tags().size() ? Tags()[tagIndex] : in.ConsumeRandomLengthString(16);
  std::string payload;
  if (shape == 1) {
    payload = in.ConsumeRandomLengthString(512);
  } else {
    // The tag and the list are drawn independently, so a list may be stored under a tag of another
    // type. The narrow range makes duplicates and small negative numbers common.
    std::vector<std::int32_t> values(in.ConsumeIntegralInRange<std::size_t>(0, 300));
    const bool wide = in.ConsumeBool();
    for (auto& v : values)
      v = wide ? in.ConsumeIntegral<std::int32_t>() : in.ConsumeIntegralInRange<std::int32_t>(-2, 105);
    payload = engine::EncodeIntList(values);
  }
  store.Write(kFile, key, tag, payload);
}

// A missing key, another type's tag and an undecodable payload all come back as nullopt, so the
// caller reports them alike.
template <typename T>
std::optional<T> Stored(const engine::SaveStore& store, const std::string& key) {
  const auto value = store.Read(kFile, key);
  if (!value || value->typeTag != SaveCodec<T>::Tag()) return std::nullopt;
  return SaveCodec<T>::Decode(value->payload);
}

// Checks the slots in memory first, then compares the store with them. fuzz::Broken does not
// return, so each check may rely on those before it.
void CheckProgress(const engine::SaveStore& store) {
  if (!DataManager::Exists()) fuzz::Broken("the scene's DataManager did not register");
  const DataManager& data = *DataManager::Instance();

  std::set<ItemTypes> inSlots;
  for (int slot = 0; slot < DataManager::SLOT_COUNT; ++slot) {
    const ItemTypes item = data.GetBelongingItem(slot);
    // None marks an empty slot and may occur many times, so it must not reach the duplicate check.
    if (item == ItemTypes::None) continue;
    if (!data.BelongItem(item)) fuzz::Broken("a slot holds an item that is not held");
    if (!inSlots.insert(item).second) fuzz::Broken("an item lies in two slots");
  }

  const auto slots = Stored<ItemList>(store, DataManager::SAVE_KEY_ITEM_BELONGING);
  const auto items = Stored<StatusList>(store, DataManager::SAVE_KEY_ITEM_STATUS);
  const auto flags = Stored<FlagList>(store, DataManager::SAVE_KEY_FLAG_STATUS);
  if (!store.KeyExists(kFile, DataManager::SAVE_KEY_DATA_CREATED)) fuzz::Broken("no data mark after loading");
  // The exact size is settled before the loop below indexes the list by slot.
  if (!slots || slots->size() != static_cast<std::size_t>(DataManager::SLOT_COUNT))
    fuzz::Broken("the stored slot list is not six slots");
  // A longer list is accepted, and its extra entries are compared with the game's answers too.
  if (!items || items->size() < static_cast<std::size_t>(DataManager::ITEM_COUNT))
    fuzz::Broken("the stored item list is short");
  if (!flags || flags->size() < static_cast<std::size_t>(DataManager::FLAG_COUNT))
    fuzz::Broken("the stored flag list is short");
  for (int slot = 0; slot < DataManager::SLOT_COUNT; ++slot)
    if ((*slots)[slot] != data.GetBelongingItem(slot)) fuzz::Broken("the stored slots differ from the game's");
  for (std::size_t i = 0; i < items->size(); ++i) {
    const auto item = static_cast<ItemTypes>(i);
    if ((*items)[i] != data.getItemStatus(item)) fuzz::Broken("the stored items differ from the game's");
    // Duplicates were ruled out above, so the set's size is the number of filled slots. With five
    // of six filled, a held item outside the slots is an error; with all six filled, it is
    // allowed.
    if ((*items)[i] == ItemStatus::Belonging && !inSlots.count(item) &&
        inSlots.size() < static_cast<std::size_t>(DataManager::SLOT_COUNT))
      fuzz::Broken("a held item is in no slot while a slot is free");
  }
  for (std::size_t i = 0; i < flags->size(); ++i)
    if ((*flags)[i] != data.GetFlagStatus(static_cast<LogicFlags>(i))) fuzz::Broken("the stored flags differ from the game's");
}

}  // namespace

// Uses the same bytes twice: first whole, as the payload for each decoder, then from the start
// again as the source of choices for a stored progress file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;  // for the whole run; its destructor removes the scratch folder at exit

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip<bool>(bytes);
  RoundTrip<std::int32_t>(bytes);
  RoundTrip<float>(bytes);
  RoundTrip<std::string>(bytes);
  RoundTrip<ItemList>(bytes);
  RoundTrip<StatusList>(bytes);
  RoundTrip<FlagList>(bytes);

  const auto saves = setup.scratch.path / "saves";
  std::error_code ec;
  // Nothing saved by an earlier input may remain, or a failure could not be repeated from its
  // input alone. The error code keeps a folder that does not exist yet from being a problem.
  std::filesystem::remove_all(saves, ec);
  auto store = engine::SaveStore::Open(saves);
  if (!store) fuzz::Broken("the save store did not open in a fresh folder");
  FuzzedDataProvider in(data, size);
  // The keys draw from the input in this order, so a change here alters what kept inputs store.
  for (const std::string* key : {&DataManager::SAVE_KEY_DATA_CREATED, &DataManager::SAVE_KEY_ITEM_BELONGING,
                                 &DataManager::SAVE_KEY_ITEM_STATUS, &DataManager::SAVE_KEY_FLAG_STATUS,
                                 &DataManager::SAVE_KEY_SOUND_SETTINGS, &DataManager::SAVE_KEY_GAME_STARTED})
    StoreValue(in, *store, *key);

  // The runtime gets a plain pointer to the store, which is declared earlier and therefore
  // destroyed later.
  engine::Runtime runtime(app::Types(), setup.loader, engine::Services{&setup.platform, &setup.sound, store.get()});
  if (!runtime.Boot(0)) fuzz::Broken("the progress scene did not load");
  CheckProgress(*store);
  // CheckProgress has already established that the instance exists. The results below are dropped
  // because the reads only have to cope with whatever was stored.
  DataManager& progress = *DataManager::Instance();
  (void)progress.LoadSoundSetting();
  (void)progress.LoadGameStarted();
  // Asks for each key as three types, at least two of which differ from the tag it was stored
  // with.
  for (const std::string* key : {&DataManager::SAVE_KEY_SOUND_SETTINGS, &DataManager::SAVE_KEY_GAME_STARTED}) {
    (void)EasySaveManager::Load<std::int32_t>(*key, kFile, 0);
    (void)EasySaveManager::Load<float>(*key, kFile, 0.0f);
    (void)EasySaveManager::Load<std::string>(*key, kFile, "");
  }
  return 0;
}
