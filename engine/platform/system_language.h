#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/data/enum_traits.h"

namespace engine {

class Platform;

// The device languages a scene can name (per-language texts and links). The
// names are the scene spelling; Unknown is a language without a member here.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
  Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
  Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
  ChineseTraditional, Unknown,
};

// From a language code as platforms report it: "ja", "EN", "fr-CA", "zh_TW",
// "zh-Hans". Only the language (and for Chinese the script or region) counts.
SystemLanguage LanguageFromCode(std::string_view code);
// Whether `code` has the form of a language code as a platform reports it
// (2 to 8 letters, '-' or '_'): what `--lang` and the protocol's `set lang`
// take. It says nothing of whether a scene knows the language.
bool IsLanguageCode(std::string_view code);
// The language the platform reports now.
SystemLanguage DeviceLanguage(const Platform& platform);

template <>
struct EnumTraits<SystemLanguage> {
  static constexpr std::string_view name = "SystemLanguage";
  static std::span<const EnumEntry<SystemLanguage>> Entries();
};

}  // namespace engine
