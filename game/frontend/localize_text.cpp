/*
 * Copies the font and message of one language entry into the engine Text on the same object at
 * start. The entry comes from the registered list and the default index.
 */
#include "game/frontend/localize_text.h"

#include "engine/data/type_registry.h"
#include "engine/ui/ui.h"
#include "game/frontend/language_entries.h"

void LocalizeText::Register(engine::TypeRegistry& registry) {
  registry.AddRecord<TextData>("TextData")
      .Field("Language", &TextData::Language)
      .Field("font", &TextData::font)
      .Field("message", &TextData::message);
  registry.Add<LocalizeText>("LocalizeText")
      .Field("defaultIndex", &LocalizeText::defaultIndex)
      .Field("textDataList", &LocalizeText::textDataList);
}

void LocalizeText::Start() {
  const TextData* entry = ChooseLanguageEntry(textDataList, defaultIndex);
  engine::Text* label = gameObject().GetComponent<engine::Text>();
  // Both pointers are tested before either write, so font and text change together or not at all.
  if (!entry || !label) return;
  label->font = entry->font;
  label->text = entry->message;
}
