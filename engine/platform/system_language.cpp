/*
 * Turns the language code a platform reports into a SystemLanguage and supplies the enumeration's
 * scene names. A code is lower-cased, cut at its first '-' or '_', and its first part looked up in
 * kCodes; just Chinese goes on to look at the part after the cut. Both tables are constant, so no
 * call depends on an earlier one.
 */
#include "engine/platform/system_language.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/platform.h"

namespace engine {
namespace {

using L = SystemLanguage;

// The size is written out, so it has to grow with the enumeration: more entries than 43 do not
// compile, and fewer leave blank ones at the end.
constexpr std::array<EnumEntry<SystemLanguage>, 43> kNames{{
    {L::Afrikaans, "Afrikaans"},   {L::Arabic, "Arabic"},         {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"}, {L::Bulgarian, "Bulgarian"},   {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},       {L::Czech, "Czech"},           {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},           {L::English, "English"},       {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},       {L::Finnish, "Finnish"},       {L::French, "French"},
    {L::German, "German"},         {L::Greek, "Greek"},           {L::Hebrew, "Hebrew"},
    {L::Hungarian, "Hungarian"},   {L::Icelandic, "Icelandic"},   {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},       {L::Japanese, "Japanese"},     {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},       {L::Lithuanian, "Lithuanian"}, {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},         {L::Portuguese, "Portuguese"}, {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},       {L::SerboCroatian, "SerboCroatian"}, {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},   {L::Spanish, "Spanish"},       {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},             {L::Turkish, "Turkish"},       {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"}, {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"}, {L::Unknown, "Unknown"},
}};

// One row of kCodes. Codes are stored in lower case because the lookup compares them exactly. A
// kCodes size larger than its list would add rows with an empty code and the enumeration's first
// value, and an empty input would then match Afrikaans.
struct CodeEntry {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes, plus the older ones some platforms still report (iw, in)
// and the codes of the languages that SerboCroatian covers.
constexpr std::array<CodeEntry, 47> kCodes{{
    {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian},
    {"bg", L::Bulgarian}, {"ca", L::Catalan},    {"zh", L::Chinese},    {"cs", L::Czech},
    {"da", L::Danish},    {"nl", L::Dutch},      {"en", L::English},    {"et", L::Estonian},
    {"fo", L::Faroese},   {"fi", L::Finnish},    {"fr", L::French},     {"de", L::German},
    {"el", L::Greek},     {"he", L::Hebrew},     {"iw", L::Hebrew},     {"hu", L::Hungarian},
    {"is", L::Icelandic}, {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},
    {"ja", L::Japanese},  {"ko", L::Korean},     {"lv", L::Latvian},    {"lt", L::Lithuanian},
    {"no", L::Norwegian}, {"nb", L::Norwegian},  {"nn", L::Norwegian},  {"pl", L::Polish},
    {"pt", L::Portuguese}, {"ro", L::Romanian},  {"ru", L::Russian},    {"sh", L::SerboCroatian},
    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
    {"sl", L::Slovenian}, {"es", L::Spanish},    {"sv", L::Swedish},    {"th", L::Thai},
    {"tr", L::Turkish},   {"uk", L::Ukrainian},  {"vi", L::Vietnamese},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // Taking unsigned char matters: tolower is undefined for the negative values a plain char can
  // hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Chinese names its script ("hans", "hant") or its region after the language.
SystemLanguage ChineseVariant(std::string_view rest) {
  if (rest == "hans" || rest == "cn" || rest == "sg") return L::ChineseSimplified;
  if (rest == "hant" || rest == "tw" || rest == "hk" || rest == "mo") return L::ChineseTraditional;
  // An unlisted script or region still yields Chinese, not Unknown.
  return L::Chinese;
}

}  // namespace

std::span<const EnumEntry<SystemLanguage>> EnumTraits<SystemLanguage>::Entries() { return kNames; }

bool IsLanguageCode(std::string_view code) {
  // The length counts separators too: "zh-Hans" is 7 and passes, "e" is too short, and "fr.CA"
  // fails on the dot.
  return code.size() >= 2 && code.size() <= 8 &&
         code.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") == std::string_view::npos;
}

SystemLanguage LanguageFromCode(std::string_view code) {
  // Has to stay a named local, since the views below point into it.
  const std::string lower = Lower(code);
  const auto cut = lower.find_first_of("-_");
  // Without a separator cut is npos, and substr takes the whole code.
  const std::string_view language = std::string_view(lower).substr(0, cut);
  for (const auto& entry : kCodes) {
    // The whole part must match, so "fil" is not taken for "fi".
    if (entry.code != language) continue;
    if (entry.language != L::Chinese || cut == std::string::npos) return entry.language;
    std::string_view rest = std::string_view(lower).substr(cut + 1);
    // Keeps one part only: "zh-Hant-HK" leaves "hant-hk", then "hant", giving ChineseTraditional;
    // "zh_TW" gives it through "tw".
    return ChineseVariant(rest.substr(0, rest.find_first_of("-_")));
  }
  // Reached by an empty code as well, as no row matches it.
  return L::Unknown;
}

SystemLanguage DeviceLanguage(const Platform& platform) { return LanguageFromCode(platform.Language()); }

}  // namespace engine
