/*
 * Opens one of two registered links on a press, picked by platform with no regard to language.
 */
#include "game/frontend/other_app_button.h"

#include "engine/data/type_registry.h"
#include "game/frontend/language_entries.h"

void OtherAppButton::Register(engine::TypeRegistry& registry) {
  registry.Add<OtherAppButton>("OtherAppButton")
      .Field("androidURL", &OtherAppButton::androidURL)
      .Field("iosURL", &OtherAppButton::iosURL)
      .Method("OnClicked", &OtherAppButton::OnClicked);
}

void OtherAppButton::OnClicked() {
  // Both links are members, so this reference stays valid whether the helper returns one of them
  // or a new string.
  const std::string& link = StoreLinkForPlatform(androidURL, iosURL);
  if (!link.empty()) engine::Runtime::Current().GetPlatform().OpenUrl(link);
}
