/*
 * Reduces the browser's first language tag to "ja" or "en". The script side allocates a UTF-8 copy
 * of the tag with malloc, and BrowserLanguage maps it and frees it.
 */
#include "backends/web/browser_language.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace web {
namespace {

// clang-format off
EM_JS(char*, moonbay_browser_language, (), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  var first = String(list[0] || "");
  var size = lengthBytesUTF8(first) + 1;
  var out = _malloc(size);
  stringToUTF8(first, out, size);
  return out;
});
// clang-format on

}  // namespace

std::string GameLanguageOf(std::string_view browserLanguage) {
  std::string tag(browserLanguage);
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
  // The separator is part of the test: "JA-jp", lowered above, is Japanese, but a longer code such
  // as "jav" gives "en".
  const bool japanese = tag == "ja" || tag.rfind("ja-", 0) == 0 || tag.rfind("ja_", 0) == 0;
  return japanese ? "ja" : "en";
}

std::string BrowserLanguage() {
  char* tag = moonbay_browser_language();
  std::string language = GameLanguageOf(tag ? tag : "");
  std::free(tag);
  return language;
}

}  // namespace web
