/*
 * Turns the command line into an Options value by way of one table that gives each option its
 * name, handler and usage lines. ParseOptions looks each word up there, takes the next word when
 * the option needs a value, and calls the handler, which checks the value and writes the field.
 * UsageText prints from the same table, so a row added with usage lines is both parsed and listed.
 * The first error ends parsing, and the caller gets its message in place of a half-filled Options.
 */
#include "app/options.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/platform/system_language.h"

namespace app {
namespace {

using engine::Error;
using engine::ErrorOr;

// True only when the whole string is a number in int's range: stoi throws on "abc" or an overflow,
// and "12x" leaves `used` at 2 against a size of 3. In that last case `out` already holds 12, so a
// caller must not use it after false.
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
ErrorOr<std::string> NonEmpty(const std::string& option, const std::string& value, const char* what) {
  if (value.empty()) return Error(option + " needs " + what);
  return value;
}

// Stores the name alone; whether the file exists and opens is found out in main.
ErrorOr<void> ApplyScript(Options& o, const std::string& v) {
  // Standard input is the default.
  o.script = MOONBAY_TRY(NonEmpty("--script", v, "a file"));
  return {};
}

ErrorOr<void> ApplyContent(Options& o, const std::string& v) {
  o.settings.contentDir = MOONBAY_TRY(NonEmpty("--content", v, "a folder"));
  return {};
}

ErrorOr<void> ApplySaveDir(Options& o, const std::string& v) {
  o.settings.saveDir = MOONBAY_TRY(NonEmpty("--save-dir", v, "a folder"));
  return {};
}

ErrorOr<void> ApplyScene(Options& o, const std::string& v) {
  // The number is written before its sign is tested, so "-1" does reach the settings, but the
  // error makes ParseOptions drop them. No upper limit is applied, as nothing here has read the
  // scene list.
  if (!ParseInt(v, o.settings.startScene) || o.settings.startScene < 0)
    return Error("--scene takes a scene number, not \"" + v + "\"");
  return {};
}

// The value that `v` names among `words`; else a message that lists them.
template <typename T>
ErrorOr<T> OneOf(const std::string& option, const std::string& v,
                 std::initializer_list<std::pair<std::string_view, T>> words) {
  // The list for the message grows during the search, so it is complete only once every word has
  // failed to match.
  std::string listed;
  std::size_t i = 0;
  for (const auto& [word, value] : words) {
    if (v == word) return value;
    // The separator goes in front of each word but the first, with " or " before the last. That
    // gives "android, ios or desktop" for three words and "fill or nofill" for two.
    if (i > 0) listed += i + 1 == words.size() ? " or " : ", ";
    listed += word;
    ++i;
  }
  return Error(option + " is " + listed + ", not \"" + v + "\"");
}

ErrorOr<void> ApplyPlatform(Options& o, const std::string& v) {
  using engine::PlatformKind;
  // The type is spelled out because T cannot be deduced from a nested braced list.
  o.settings.platform = MOONBAY_TRY(OneOf<PlatformKind>(
      "--platform", v,
      {{"android", PlatformKind::Android}, {"ios", PlatformKind::IPhone}, {"desktop", PlatformKind::Desktop}}));
  return {};
}

ErrorOr<void> ApplyLanguage(Options& o, const std::string& v) {
  if (!engine::IsLanguageCode(v)) return Error("--lang takes a language code such as ja or en, not \"" + v + "\"");
  o.settings.language = v;
  // The value alone cannot tell a choice from the default, as with an explicit `--lang en`.
  // RunDesktop copies the language only when this is set.
  o.languageGiven = true;
  return {};
}

ErrorOr<void> ApplyNet(Options& o, const std::string& v) {
  using engine::Reachability;
  o.settings.net = MOONBAY_TRY(OneOf<Reachability>("--net", v,
                                                   {{"none", Reachability::NotReachable},
                                                    {"carrier", Reachability::ViaCarrierDataNetwork},
                                                    {"lan", Reachability::ViaLocalAreaNetwork}}));
  // Reached only for a known word, since MOONBAY_TRY leaves the function on an error.
  o.netGiven = true;
  return {};
}

ErrorOr<void> ApplyAds(Options& o, const std::string& v) {
  o.settings.adsFill = MOONBAY_TRY(OneOf<bool>("--ads", v, {{"fill", true}, {"nofill", false}}));
  return {};
}

// One command-line option: how it is written, what it does to the options
// (a flag's `apply` gets an empty value) and its lines of the usage text
// (empty for an option that another one's lines name).
struct OptionSpec {
  std::string_view name;
  // Decides whether ParseOptions consumes the word after the option.
  bool takesValue;
  // A plain function pointer, which the named functions and the lambdas without captures both
  // convert to, so the table can be constexpr.
  ErrorOr<void> (*apply)(Options&, const std::string& value);
  // UsageText indents only the first line, so any further line brings its own leading spaces.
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
    {"--commands", false, [](Options& o, const std::string&) -> ErrorOr<void> { o.commands = true; return {}; },
     "--commands            print the headless protocol's reference (docs/headless.md) and exit"},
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

// Matches the exact name only, so "--scene=3" is an unknown option. The result points into the
// static table and stays valid for the whole run.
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
    // Bare words end here too, because a value is consumed together with its option below.
    if (!spec) return Error("unknown option \"" + args[i] + "\" (see --help)");
    std::string value;
    if (spec->takesValue) {
      if (i + 1 >= args.size()) return Error(args[i] + " needs a value");
      // The next word is taken whatever it looks like: `--script --check` names a script "--check"
      // and checks nothing.
      value = args[++i];
    }
    // A flag's handler gets the empty string. Handlers run in the order given, so the last of a
    // repeated option stands: `--scene 2 --scene 5` starts at 5.
    MOONBAY_TRY(spec->apply(o, value));
  }
  return o;
}

}  // namespace app
