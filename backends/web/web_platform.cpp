/*
 * Answers the game's questions about network, language and links from the browser. Small script
 * functions read the browser's state or open a window, and the C++ around them applies the rules:
 * a fixed reachability wins over the browser's, and a link must pass IsWebUrl before the script
 * sees it.
 */
#include "backends/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"

namespace web {
namespace {

// clang-format off
EM_JS(int, moonbay_browser_online, (), {
  return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});

EM_JS(char*, moonbay_browser_language, (), {
  var list = (typeof navigator !== 'undefined' && navigator.languages && navigator.languages.length)
      ? navigator.languages : [typeof navigator !== 'undefined' ? (navigator.language || "") : ""];
  var first = String(list[0] || "");
  var size = lengthBytesUTF8(first) + 1;
  var out = _malloc(size);
  stringToUTF8(first, out, size);
  return out;
});

EM_JS(int, moonbay_open_window, (const char* url), {
  try {
    // With noopener the browser returns null even when it opened the link.
    window.open(UTF8ToString(url), '_blank', 'noopener');
    // Says only that the call did not throw; a popup the browser silently blocked also ends here.
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // above 0x7F would be as signed char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

engine::Reachability WebPlatform::NetworkReachability() const {
  if (fixedNet) return *fixedNet;
  // Any connection is reported as a local network, since onLine does not tell its kind.
  return moonbay_browser_online() ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
}

void WebPlatform::OpenUrl(const std::string& url) {
  if (!IsWebUrl(url)) {
    engine::LogWarning("link not opened: \"", url, "\" is not an http or https link");
    return;
  }
  if (!moonbay_open_window(url.c_str())) engine::LogWarning("link not opened: the browser refused ", url);
}

void WebPlatform::Quit() {
  quitRequested = true;
  engine::LogInfo("the game asked to quit; the page stays open");
}

std::string GameLanguageOf(std::string_view browserLanguage) {
  const std::string tag = Lower(browserLanguage);
  const bool japanese = tag == "ja" || tag.rfind("ja-", 0) == 0 || tag.rfind("ja_", 0) == 0;
  return japanese ? "ja" : "en";
}

std::string BrowserLanguage() {
  char* tag = moonbay_browser_language();
  std::string language = GameLanguageOf(tag ? tag : "");
  std::free(tag);
  return language;
}

bool IsWebUrl(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  if (url.size() <= colon + 3 || url.substr(colon + 1, 2) != "//") return false;
  // Bytes from 0x80 up pass, so unescaped UTF-8 in a link is accepted.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace web
