#include "app/options.h"

#include "engine/platform/system_language.h"

namespace app {
namespace {

bool ParseInt(const std::string& s, int& out) {
  try {
    std::size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string UsageText() {
  return "usage: moonbay [options]\n"
         "  --headless            run without a window; read commands from --script or standard input\n"
         "  --script FILE         automation commands, one a line (headless)\n"
         "  --check               validate every scene of the content and exit\n"
         "  --texts               print every text the content shows, in each language, with its label's\n"
         "                        font, size and width (JSON), and exit\n"
         "  --commands            print the headless protocol's reference (docs/headless.md) and exit\n"
         "  --content DIR         the content folder (default: content)\n"
         "  --save-dir DIR        where the save database lives (default: MOONBAY_SAVE_DIR or the per-user folder)\n"
         "  --scene N             the scene to start at (default 0)\n"
         "  --platform NAME       android, ios or desktop (default android)\n"
         "  --lang CODE           device language, e.g. ja, en, fr (default en; the window reads the system's)\n"
         "  --net KIND            none, carrier or lan (default lan; the window asks the machine)\n"
         "  --ads fill|nofill     whether advertisements load (default fill)\n"
         "  --show-fps            log the frames the window presented, once a second (it presents a frame\n"
         "                        only when the picture changed: 0 while nothing moves)\n"
         "  --always-draw         present every frame at the display's rate, changed or not (for comparison)\n"
         "  --help, --version\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--texts") {
      o.texts = true;
    } else if (a == "--commands") {
      o.commands = true;
    } else if (a == "--show-fps") {
      o.showFps = true;
    } else if (a == "--always-draw") {
      o.alwaysDraw = true;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
      // An empty name would silently fall back to standard input.
      if (o.script.empty()) {
        error = "--script needs a file";
        return std::nullopt;
      }
    } else if (a == "--content") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--content needs a folder";
        return std::nullopt;
      }
      o.settings.contentDir = v;
    } else if (a == "--save-dir") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--save-dir needs a folder";
        return std::nullopt;
      }
      o.settings.saveDir = v;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      if (!ParseInt(v, o.settings.startScene) || o.settings.startScene < 0) {
        error = "--scene takes a scene number, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--platform") {
      if (!value(v)) return std::nullopt;
      if (v == "android") o.settings.platform = engine::PlatformKind::Android;
      else if (v == "ios") o.settings.platform = engine::PlatformKind::IPhone;
      else if (v == "desktop") o.settings.platform = engine::PlatformKind::Desktop;
      else {
        error = "--platform is android, ios or desktop, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--lang") {
      if (!value(v)) return std::nullopt;
      if (!engine::IsLanguageCode(v)) {
        error = "--lang takes a language code such as ja or en, not \"" + v + "\"";
        return std::nullopt;
      }
      o.settings.language = v;
      o.languageGiven = true;
    } else if (a == "--net") {
      if (!value(v)) return std::nullopt;
      if (v == "none") o.settings.net = engine::Reachability::NotReachable;
      else if (v == "carrier") o.settings.net = engine::Reachability::ViaCarrierDataNetwork;
      else if (v == "lan") o.settings.net = engine::Reachability::ViaLocalAreaNetwork;
      else {
        error = "--net is none, carrier or lan, not \"" + v + "\"";
        return std::nullopt;
      }
      o.netGiven = true;
    } else if (a == "--ads") {
      if (!value(v)) return std::nullopt;
      if (v != "fill" && v != "nofill") {
        error = "--ads is fill or nofill, not \"" + v + "\"";
        return std::nullopt;
      }
      o.settings.adsFill = v == "fill";
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
