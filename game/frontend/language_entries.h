#pragma once
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/platform/system_language.h"

// The entry of a per-language list for the device language: the first entry
// of that language, else the entry at `defaultIndex` when there is one, else
// none. Entries are records with a `Language` field.
template <typename Entry>
const Entry* ChooseLanguageEntry(const std::vector<Entry>& entries, int defaultIndex) {
  const engine::SystemLanguage language = engine::DeviceLanguage(engine::Runtime::Current().GetPlatform());
  for (const Entry& entry : entries)
    if (entry.Language == language) return &entry;
  if (defaultIndex >= 0 && defaultIndex < static_cast<int>(entries.size())) return &entries[defaultIndex];
  return nullptr;
}

// The store link of the platform the game runs as; the desktop development
// environment stands in for the Android build.
inline const std::string& StoreLinkForPlatform(const std::string& androidLink, const std::string& iosLink) {
  const bool ios = engine::Runtime::Current().GetPlatform().Kind() == engine::PlatformKind::IPhone;
  return ios ? iosLink : androidLink;
}
