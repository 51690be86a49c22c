#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.h"

namespace web {

// The page's answers to the game's platform questions. The language is read
// from navigator.languages at start; reachability from navigator.onLine at
// each question (the browser keeps it current with its online and offline
// events). Automation may fix either. Main thread only.
class WebPlatform final : public engine::Platform {
 public:
  WebPlatform(engine::PlatformKind kind, std::string language) : kind(kind), language(std::move(language)) {}

  engine::PlatformKind Kind() const override { return kind; }
  std::string Language() const override { return language; }
  engine::Reachability NetworkReachability() const override;
  std::string ApplicationIdentifier() const override { return "com.moonbay.escape"; }
  // Opens http(s) links in a new browsing context (window.open, without an
  // opener); any other link is refused with a log line.
  void OpenUrl(const std::string& url) override;
  // A page cannot close itself: the request is noted and logged.
  void Quit() override;

  bool QuitRequested() const { return quitRequested; }
  void SetKind(engine::PlatformKind k) { kind = k; }
  void SetLanguage(std::string l) { language = std::move(l); }
  void FixReachability(engine::Reachability net) { fixedNet = net; }

 private:
  engine::PlatformKind kind;
  std::string language;
  std::optional<engine::Reachability> fixedNet;
  bool quitRequested = false;
};

// The game's language for a browser language tag: "ja" for Japanese ("ja",
// "ja-JP", any case), "en" for everything else.
std::string GameLanguageOf(std::string_view browserLanguage);
// The first of navigator.languages (else navigator.language), as the game's language.
std::string BrowserLanguage();
// An http or https link without spaces or control characters.
bool IsWebUrl(std::string_view url);

}  // namespace web
