/*
 * Turns a press into one OpenUrl call on the platform. The press picks a language entry from the
 * registered list, and getURL narrows that entry to the link for the running platform.
 */
#include "game/frontend/open_url_button.h"

#include "engine/data/type_registry.h"
#include "game/frontend/language_entries.h"

void OpenURLButton::Register(engine::TypeRegistry& registry) {
  registry.AddRecord<URLData>("URLData")
      .Field("Language", &URLData::Language)
      .Field("AndroidURL", &URLData::AndroidURL)
      .Field("IosURL", &URLData::IosURL);
  registry.Add<OpenURLButton>("OpenURLButton")
      .Field("defaultIndex", &OpenURLButton::defaultIndex)
      .Field("urlList", &OpenURLButton::urlList)
      .Method("OnClicked", &OpenURLButton::OnClicked);
}

void OpenURLButton::OnClicked() {
  const URLData* entry = ChooseLanguageEntry(urlList, defaultIndex);
  // A null entry must not reach getURL, which takes a reference.
  engine::Runtime::Current().GetPlatform().OpenUrl(entry ? getURL(*entry) : std::string());
}

std::string OpenURLButton::getURL(const URLData& data) const { return StoreLinkForPlatform(data.AndroidURL, data.IosURL); }
