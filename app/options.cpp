#include "app/options.h"

#include <string_view>

namespace app {
namespace {

using engine::Error;
using engine::ErrorOr;

bool ParseInt(const std::string& s, int& out) {
  try {
    std::size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// A path option's value: an empty one would silently mean the default.
ErrorOr<void> RequireValue(const std::string& option, const std::string& value, const char* what) {
  if (value.empty()) return Error(option + " needs " + what);
  return {};
}

ErrorOr<void> ApplyScript(Options& o, const std::string& v) {
  // An empty name would silently fall back to standard input.
  MOONBAY_TRY(RequireValue("--script", v, "a file"));
  o.script = v;
  return {};
}

ErrorOr<void> ApplyContent(Options& o, const std::string& v) {
  MOONBAY_TRY(RequireValue("--content", v, "a folder"));
  o.settings.contentDir = v;
  return {};
}

ErrorOr<void> ApplySaveDir(Options& o, const std::string& v) {
  MOONBAY_TRY(RequireValue("--save-dir", v, "a folder"));
  o.settings.saveDir = v;
  return {};
}

ErrorOr<void> ApplyScene(Options& o, const std::string& v) {
  if (!ParseInt(v, o.settings.startScene) || o.settings.startScene < 0)
    return Error("--scene takes a scene number, not \"" + v + "\"");
  return {};
}

ErrorOr<void> ApplyPlatform(Options& o, const std::string& v) {
  if (v == "android") o.settings.platform = engine::PlatformKind::Android;
  else if (v == "ios") o.settings.platform = engine::PlatformKind::IPhone;
  else if (v == "desktop") o.settings.platform = engine::PlatformKind::Desktop;
  else return Error("--platform is android, ios or desktop, not \"" + v + "\"");
  return {};
}

ErrorOr<void> ApplyLanguage(Options& o, const std::string& v) {
  const bool ok = v.size() >= 2 && v.size() <= 8 &&
                  v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") == std::string::npos;
  if (!ok) return Error("--lang takes a language code such as ja or en, not \"" + v + "\"");
  o.settings.language = v;
  o.languageGiven = true;
  return {};
}

ErrorOr<void> ApplyNet(Options& o, const std::string& v) {
  if (v == "none") o.settings.net = engine::Reachability::NotReachable;
  else if (v == "carrier") o.settings.net = engine::Reachability::ViaCarrierDataNetwork;
  else if (v == "lan") o.settings.net = engine::Reachability::ViaLocalAreaNetwork;
  else return Error("--net is none, carrier or lan, not \"" + v + "\"");
  o.netGiven = true;
  return {};
}

ErrorOr<void> ApplyAds(Options& o, const std::string& v) {
  if (v != "fill" && v != "nofill") return Error("--ads is fill or nofill, not \"" + v + "\"");
  o.settings.adsFill = v == "fill";
  return {};
}

// One command-line option: how it is written, what it does to the options
// (a flag's `apply` gets an empty value) and its lines of the usage text
// (empty for an option that another one's lines name).
struct OptionSpec {
  std::string_view name;
  bool takesValue;
  ErrorOr<void> (*apply)(Options&, const std::string& value);
  std::string_view usage;
};

// In the order of the usage text.
constexpr OptionSpec kOptions[] = {
    {"--headless", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.headless = true; return {}; },
     "--headless            run without a window; read commands from --script or standard input"},
    {"--script", true, ApplyScript, "--script FILE         automation commands, one a line (headless)"},
    {"--check", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.check = true; return {}; },
     "--check               validate every scene of the content and exit"},
    {"--texts", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.texts = true; return {}; },
     "--texts               print every text the content shows, in each language, with its label's\n"
     "                        font, size and width (JSON), and exit"},
    {"--content", true, ApplyContent, "--content DIR         the content folder (default: content)"},
    {"--save-dir", true, ApplySaveDir,
     "--save-dir DIR        where the save database lives (default: MOONBAY_SAVE_DIR or the per-user folder)"},
    {"--scene", true, ApplyScene, "--scene N             the scene to start at (default 0)"},
    {"--platform", true, ApplyPlatform, "--platform NAME       android, ios or desktop (default android)"},
    {"--lang", true, ApplyLanguage,
     "--lang CODE           device language, e.g. ja, en, fr (default en; the window reads the system's)"},
    {"--net", true, ApplyNet, "--net KIND            none, carrier or lan (default lan; the window asks the machine)"},
    {"--ads", true, ApplyAds, "--ads fill|nofill     whether advertisements load (default fill)"},
    {"--show-fps", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.showFps = true; return {}; },
     "--show-fps            log the frames the window presented, once a second (it presents a frame\n"
     "                        only when the picture changed: 0 while nothing moves)"},
    {"--always-draw", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.alwaysDraw = true; return {}; },
     "--always-draw         present every frame at the display's rate, changed or not (for comparison)"},
    {"--help", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.help = true; return {}; },
     "--help, --version"},
    {"-h", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.help = true; return {}; }, ""},
    {"--version", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.version = true; return {}; }, ""},
};

const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& spec : kOptions)
    if (spec.name == name) return &spec;
  return nullptr;
}

}  // namespace

std::string UsageText() {
  std::string text = "usage: moonbay [options]\n";
  for (const OptionSpec& spec : kOptions)
    if (!spec.usage.empty()) text += "  " + std::string(spec.usage) + "\n";
  return text;
}

ErrorOr<Options> ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const OptionSpec* spec = FindOption(args[i]);
    if (!spec) return Error("unknown option \"" + args[i] + "\" (see --help)");
    std::string value;
    if (spec->takesValue) {
      if (i + 1 >= args.size()) return Error(args[i] + " needs a value");
      value = args[++i];
    }
    MOONBAY_TRY(spec->apply(o, value));
  }
  return o;
}

}  // namespace app
