#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.h"

struct ifaddrs;

namespace sdl {

// The desktop's answers to the game's platform questions. Kind and language
// are fixed at start (the options may set them); reachability is read from
// the machine's interfaces unless the options fixed it, at most once a second.
// Main thread only.
class SdlPlatform final : public engine::Platform {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Scan = std::function<engine::Reachability()>;

  SdlPlatform(engine::PlatformKind kind, std::string language, std::optional<engine::Reachability> fixedNet,
              Scan scan = nullptr, Clock clock = nullptr);

  engine::PlatformKind Kind() const override { return kind; }
  std::string Language() const override { return language; }
  engine::Reachability NetworkReachability() const override;
  std::optional<double> ReachabilityRefreshIn() const override;
  std::string ApplicationIdentifier() const override { return "com.moonbay.escape"; }
  // Hands the link to the desktop's handler (SDL_OpenURL starts it without a
  // shell). Links of other schemes than the web's, the stores' and mail are
  // refused with a log line: a scene setting never opens a local file.
  void OpenUrl(const std::string& url) override;
  void Quit() override { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  // What automation sets in place of the device's answers.
  void SetKind(engine::PlatformKind k) { kind = k; }
  void SetLanguage(std::string l) { language = std::move(l); }
  void FixReachability(engine::Reachability net) { fixedNet = net; }

 private:
  engine::PlatformKind kind;
  std::string language;
  std::optional<engine::Reachability> fixedNet;
  Scan scan;
  Clock clock;
  mutable std::optional<std::chrono::steady_clock::time_point> scannedAt;
  mutable engine::Reachability cached = engine::Reachability::NotReachable;
  bool quitRequested = false;
};

// The language code a locale name gives ("ja_JP.UTF-8" -> "ja"); empty for
// "C", "POSIX" and anything that names no language.
std::string LanguageOfLocale(std::string_view locale);
// The device language as a desktop program reads it: the first of LC_ALL,
// LC_MESSAGES and LANG that names a language, else the first entry of the
// LANGUAGE list that does, else "en".
std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);
// A local network: an interface other than loopback that is up with an
// IPv4 or IPv6 address.
engine::Reachability ReachabilityOf(const ifaddrs* interfaces);
engine::Reachability ScanInterfaces();
bool IsOpenableUrl(std::string_view url);

}  // namespace sdl
