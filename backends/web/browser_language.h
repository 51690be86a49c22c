#pragma once
#include <string>
#include <string_view>

namespace web {

// The game's language for a browser language tag: "ja" for Japanese ("ja",
// "ja-JP", any case), "en" for everything else.
std::string GameLanguageOf(std::string_view browserLanguage);
// The game's language for the browser's first language (navigator.languages,
// else navigator.language).
std::string BrowserLanguage();

}  // namespace web
