/*
 * Answers what the engine asks of the system it runs on: whether a network is up, which language
 * the user's locale names, and whether a link may be opened. Reachability comes from a scan whose
 * result is kept for a short while, unless the constructor was given a fixed answer. Links go
 * through a scheme and character check before SDL gets them. The locale and interface helpers are
 * free functions that take their input as arguments, apart from the scan itself.
 */
#include "backends/sdl/sdl_platform.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace sdl {
namespace {
constexpr auto kReachabilityRefresh = std::chrono::seconds(1);

#ifdef __EMSCRIPTEN__
// In a page, the browser's own answer (kept current by its online and offline events).
EM_JS(int, moonbay_browser_online, (), { return navigator.onLine === false ? 0 : 1; });
// A page opens only web links (in a new tab, through SDL_OpenURL's window.open).
const char* const kOpenableSchemes[] = {"http", "https"};
constexpr const char* kOpenableKinds = "an http or https";
#else
const char* const kOpenableSchemes[] = {"http", "https", "market", "itms-apps", "itms-appss", "mailto"};
constexpr const char* kOpenableKinds = "a web, store or mail";
#endif
}  // namespace

// An empty `scan` or `clock` selects the real interface scan or the steady clock, which does not
// jump when the system time is set.
SdlPlatform::SdlPlatform(engine::PlatformKind kind, std::string language, std::optional<engine::Reachability> fixedNet,
                         Scan scan, Clock clock)
    : kind(kind),
      language(std::move(language)),
      fixedNet(fixedNet),
      scan(scan ? std::move(scan) : Scan(ScanInterfaces)),
      clock(clock ? std::move(clock) : Clock(std::chrono::steady_clock::now)) {}

engine::Reachability SdlPlatform::NetworkReachability() const {
  if (fixedNet) return *fixedNet;
  const auto now = clock();
  // With a scan at 10.0 s, a call at 10.4 s returns the kept answer and one at 11.0 s scans again.
  if (!scannedAt || now - *scannedAt >= kReachabilityRefresh) {
    cached = scan();
    scannedAt = now;
  }
  return cached;
}

std::optional<double> SdlPlatform::ReachabilityRefreshIn() const {
  if (fixedNet) return std::nullopt;
  if (!scannedAt) return 0.0;
  const std::chrono::duration<double> left = *scannedAt + kReachabilityRefresh - clock();
  return std::max(0.0, left.count());
}

void SdlPlatform::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    engine::LogWarning("link not opened: \"", url, "\" is not ", kOpenableKinds, " link");
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) engine::LogWarning("link not opened: ", SDL_GetError());
}

// "pt_BR.UTF-8" gives "pt", while "C" and "POSIX" fail the length test and give an empty string,
// which callers take as no language.
std::string LanguageOfLocale(std::string_view locale) {
  const auto end = locale.find_first_of("_.@-");
  std::string code(locale.substr(0, end));
  if (code.size() < 2 || code.size() > 3) return {};
  for (char& c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code;
}

std::string LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    // An unset, empty or unusable value such as "C" falls through to the next variable.
    if (!value || !*value) continue;
    if (auto code = LanguageOfLocale(value); !code.empty()) return code;
  }
  // A colon-separated list in order of preference: "C:de_AT:en" skips "C" and gives "de".
  if (const char* list = getenv("LANGUAGE")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      if (auto code = LanguageOfLocale(rest.substr(0, colon)); !code.empty()) return code;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  return "en";
}

engine::Reachability ReachabilityOf(const ifaddrs* interfaces) {
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    // An interface can be listed without an address, so the null test must come before the family
    // is read.
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
    const int family = i->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) return engine::Reachability::ViaLocalAreaNetwork;
  }
  return engine::Reachability::NotReachable;
}

engine::Reachability ScanInterfaces() {
#ifdef __EMSCRIPTEN__
  return moonbay_browser_online() ? engine::Reachability::ViaLocalAreaNetwork : engine::Reachability::NotReachable;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return engine::Reachability::NotReachable;
  const auto result = ReachabilityOf(list);
  freeifaddrs(list);
  return result;
#endif
}

bool IsOpenableUrl(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme(url.substr(0, colon));
  // Schemes are compared in lower case, so "HTTPS:" matches too.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::none_of(std::begin(kOpenableSchemes), std::end(kOpenableSchemes), [&](const char* s) { return scheme == s; }))
    return false;
  if (url.size() == colon + 1) return false;
  // Spaces, control characters and DEL are refused; bytes from 0x80 up pass, as they are compared
  // unsigned.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace sdl
