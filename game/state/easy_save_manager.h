/*
 * Saves and loads typed values by file name and key, with SaveCodec turning each value into a type
 * tag and a payload. Load hands back the stored value only when both fit T, and the caller's
 * default otherwise. Every call fetches the store anew through Store, so no pointer is kept
 * between calls.
 */
#pragma once
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/save/save_codec.h"
#include "engine/save/save_store.h"

// The game's gateway to the save store. `filePath` is a save-file name inside
// the store, never a path on disk.
class EasySaveManager {
 public:
  template <typename T>
  static void Save(const std::string& key, const T& param, const std::string& filePath) {
    engine::SaveStore* store = Store();
    if (!store) {
      engine::LogError("save of \"", key, "\" in \"", filePath, "\" dropped: no save store is open");
      return;
    }
    store->Write(filePath, key, engine::SaveCodec<T>::Tag(), engine::SaveCodec<T>::Encode(param));
  }

  template <typename T>
  static T Load(const std::string& key, const std::string& filePath, const T& defaultValue) {
    engine::SaveStore* store = Store();
    if (!store) return defaultValue;
    auto stored = store->Read(filePath, key);
    if (!stored) return defaultValue;
    // Compared before decoding, so a payload written as another type is never read as T; Save and
    // Load of a key must therefore use the same T.
    if (stored->typeTag != engine::SaveCodec<T>::Tag()) {
      engine::LogWarning("save \"", filePath, "\" key \"", key, "\" holds a ", stored->typeTag, ", not a ",
                         engine::SaveCodec<T>::Tag(), "; using the default");
      return defaultValue;
    }
    auto value = engine::SaveCodec<T>::Decode(stored->payload);
    if (!value) {
      engine::LogWarning("save \"", filePath, "\" key \"", key, "\" is damaged; using the default");
      return defaultValue;
    }
    return *value;
  }

  // Looks at presence only: a key may exist and Load still return the default.
  static bool KeyExists(const std::string& key, const std::string& filePath) {
    engine::SaveStore* store = Store();
    return store && store->KeyExists(filePath, key);
  }

 private:
  static engine::SaveStore* Store() {
    return engine::Runtime::HasCurrent() ? engine::Runtime::Current().GetSaveStore() : nullptr;
  }
};
