/*
 * Turns lines of text into actions on a running game and writes one JSON answer for each command.
 * RunAutomation() reads a line, Execute() checks that the game runs and waits for its saves,
 * ExecuteCommand() finds the verb and checks the number of arguments, and the handler works
 * through the AutomationTarget. Built-in and added commands share one table. Input is queued
 * before a frame is stepped, and its effect is read afterwards. Handlers ask the target for the
 * runtime each time, because a restart may replace it.
 */
#include "backends/headless/automation.h"

#include <cmath>
#include <span>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/data/type_registry.h"
#include "engine/platform/system_language.h"
#include "engine/ui/ui.h"

namespace headless {
namespace {

using Json = nlohmann::json;

// Splits at whitespace, so the carriage return of a CRLF line vanishes. There is no quoting: a
// path with a space in it counts as two words.
Automation::Words Split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

Json Fail(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

// The whole word has to be a finite number. std::stof stops quietly at the x of "1.5x", which
// `used` catches, and accepts "inf" and "nan", which isfinite turns down; it throws when there is
// no number or one out of range.
bool ParseFloat(const std::string& s, float& out) {
  try {
    std::size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

bool ParsePlatform(const std::string& s, engine::PlatformKind& out) {
  if (s == "android") out = engine::PlatformKind::Android;
  else if (s == "ios") out = engine::PlatformKind::IPhone;
  else if (s == "desktop") out = engine::PlatformKind::Desktop;
  else return false;
  return true;
}

bool ParseNet(const std::string& s, engine::Reachability& out) {
  if (s == "none") out = engine::Reachability::NotReachable;
  else if (s == "carrier") out = engine::Reachability::ViaCarrierDataNetwork;
  else if (s == "lan") out = engine::Reachability::ViaLocalAreaNetwork;
  else return false;
  return true;
}

// State() tests buttons at this same point, so its `tappable` list and TapPath() agree on where a
// button is touched.
engine::Vec2 Centre(const engine::GameObject& o) {
  const engine::Vec3 p = o.transform().Position();
  return {p.x, p.y};
}

}  // namespace

std::string CommandInfo::Usage() const {
  return arguments.empty() ? std::string(verb) : std::string(verb) + " " + std::string(arguments);
}

// The protocol's own commands, in the order of the reference.
std::span<const Automation::BuiltIn> Automation::BuiltIns() {
  // The shared infos for `ad` and `screenshot` hold their place in the order until AddCommand()
  // swaps in a working entry.
  static const BuiltIn kBuiltIns[] = {
      {{"tap", "PATH", 1, 1, "Taps the centre of the object at PATH through hit testing, as a finger would, and runs "
                             "one frame. `hit`: the path of the button it clicked, or null."},
       &Automation::TapPath},
      {{"tapxy", "X Y", 2, 2, "Taps a point of the 720x1280 canvas and runs one frame. `hit` as for `tap`."},
       &Automation::TapPoint},
      {{"wait", "SECONDS", 1, 1, "Runs frames for that much game time (at most a day). `frames`: how many ran."},
       &Automation::Wait},
      {{"frames", "N", 1, 1, "Runs N frames of 1/60 s (at most a day of game time). `frames`: N."},
       &Automation::Frames},
      {{"back", "", 0, 0, "The back key goes down for one frame."}, &Automation::Back},
      {{"set", "lang|net|platform|ads VALUE", 2, 2,
        "Changes what the platform answers: `lang` a language code (ja, en, fr-CA: as `--lang`), `net` none, carrier "
        "or lan, `platform` android, ios or desktop, `ads` fill or nofill (whether test advertisements load)."},
       &Automation::Set},
      {kAdCommand, &Automation::NoAdService},
      {{"tree", "[PATH]", 0, 1,
        "The object tree, or the subtree at PATH: `tree`, nodes with name, path, active, shown, types and children."},
       &Automation::TreeOf},
      {{"state", "", 0, 0,
        "What the player sees: `scene`, `screen`, `view`, `previousView`, `slots`, `items`, `flags`, `dialogs`, "
        "`locked`, the `tappable` buttons and shown `texts`, whether the `progress` is kept and the `saveNotice`, "
        "and the `ads`."},
       &Automation::StateOf},
      {{"restart", "", 0, 0,
        "Drops everything in memory without saving, as a killed process would, and starts again on the same saves."},
       &Automation::Restart},
      {kScreenshotCommand, &Automation::NoRenderer},
      {{"quit", "", 0, 0, "Ends the run, once what was saved is on the disk."}, &Automation::Quit},
  };
  return kBuiltIns;
}

Automation::Automation(AutomationTarget& game) : game(game) {
  // Each entry captures `this`, so the automation has to stay at the address where it was built.
  for (const BuiltIn& command : BuiltIns())
    commands.push_back({command.info, [this, run = command.run](const Words& words) { return (this->*run)(words); }});
}

std::vector<CommandInfo> Automation::ProtocolCommands() {
  std::vector<CommandInfo> infos;
  for (const BuiltIn& command : BuiltIns()) infos.push_back(command.info);
  return infos;
}

// Replacing keeps the entry's position, so Commands() lists it where the earlier one stood. The
// info holds string views, whose text has to outlive the automation.
void Automation::AddCommand(const CommandInfo& info, Command run) {
  for (Entry& command : commands)
    if (command.info.verb == info.verb) {
      command = {info, std::move(run)};
      return;
    }
  commands.push_back({info, std::move(run)});
}

std::vector<CommandInfo> Automation::Commands() const {
  std::vector<CommandInfo> infos;
  for (const Entry& command : commands) infos.push_back(command.info);
  return infos;
}

// Inactive objects are listed too: `active` is the object's own switch, `shown` also depends on
// its parents. An object without children gets an empty array, not null.
Json Automation::Tree(const engine::GameObject& o) const {
  Json node{{"name", o.Name()},
            {"path", o.Path()},
            {"active", o.ActiveSelf()},
            {"shown", o.ActiveInHierarchy()},
            {"types", game.GetRuntime().Types().TypeNamesOn(o)}};
  Json children = Json::array();
  for (const auto& c : o.Children()) children.push_back(Tree(*c));
  node["children"] = std::move(children);
  return node;
}

Json Automation::State() {
  engine::Runtime& runtime = game.GetRuntime();
  Json state{{"ok", true},
             {"scene", runtime.ActiveSceneIndex()},
             {"screen", nullptr},
             {"view", nullptr},
             {"previousView", nullptr},
             {"slots", nullptr},
             {"items", nullptr},
             {"flags", nullptr},
             {"dialogs", nullptr},
             {"locked", nullptr}};
  Json tappable = Json::array();
  Json texts = Json::array();
  runtime.ForEachObject([&](engine::GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* button = o.GetComponent<engine::Button>()) {
      // A button counts only if a hit test at its own centre comes back to it; one covered by
      // another button is left out.
      if (runtime.HitTest(Centre(o)).clicked.Get() == button)
        tappable.push_back(Json{{"path", o.Path()}, {"types", runtime.Types().TypeNamesOn(o)}});
    }
    if (auto* text = o.GetComponent<engine::Text>(); text && text->shown)
      texts.push_back(Json{{"path", o.Path()}, {"text", text->text}});
  });
  state["tappable"] = std::move(tappable);
  state["texts"] = std::move(texts);
  // Providers run last, in the order they were added, so they can fill the null fields above or
  // overwrite what is already there.
  for (auto& provider : providers) provider(runtime, state);
  return state;
}

Json Automation::Execute(const std::string& line) {
  if (!game.Running()) {
    failed = true;
    return Fail("the game is not running");
  }
  Json answer = ExecuteCommand(line);
  // An answer promises that what the command saved is on the disk.
  if (engine::SaveStore* store = game.Store()) store->WaitDurable();
  // A failed restart can leave no runtime to ask for a fatal error below; the command's own answer
  // already carries the reason.
  if (!game.Running()) {
    failed = true;
    return answer;
  }
  // A scene that failed to load mid-game ends the run with its message.
  if (const auto& fatal = game.GetRuntime().FatalError()) {
    failed = true;
    return Fail(*fatal);
  }
  return answer;
}

Json Automation::ExecuteCommand(const std::string& line) {
  const Words words = Split(line);
  if (words.empty()) return Fail("empty command");
  for (const Entry& command : commands) {
    if (command.info.verb != words[0]) continue;
    // The verb is not counted: `tree A B` has two arguments against a maximum of one and gets its
    // usage back. Handlers rely on this check when they index `words`.
    const std::size_t arguments = words.size() - 1;
    if (command.info.maxArguments != CommandInfo::kAnyWords &&
        (arguments < command.info.minArguments || arguments > command.info.maxArguments))
      return Fail("usage: " + command.info.Usage());
    return command.run(words);
  }
  return Fail("unknown command " + words[0]);
}

// The game handles the queued tap in the one frame stepped here, and LastFrameTaps() then tells
// what it clicked. A tap that clicks nothing is still ok, with `hit` null.
Json Automation::Tap(engine::Vec2 point) {
  engine::Runtime& runtime = game.GetRuntime();
  runtime.GetInput().QueueTap(point);
  game.StepFrames(1);
  Json answer{{"ok", true}, {"hit", nullptr}};
  const auto& taps = game.GetRuntime().LastFrameTaps();
  if (!taps.empty() && !taps.front().clickedPath.empty()) answer["hit"] = taps.front().clickedPath;
  return answer;
}

Json Automation::TapPath(const Words& words) {
  const engine::GameObject* o = game.GetRuntime().FindPath(words[1]);
  if (!o) return Fail("no object at " + words[1]);
  return Tap(Centre(*o));
}

Json Automation::TapPoint(const Words& words) {
  float x = 0, y = 0;
  if (!ParseFloat(words[1], x) || !ParseFloat(words[2], y)) return Fail("usage: tapxy X Y");
  return Tap({x, y});
}

Json Automation::Wait(const Words& words) {
  float seconds = 0;
  if (!ParseFloat(words[1], seconds) || seconds < 0 || seconds > kMaxWaitSeconds) return Fail("usage: wait SECONDS");
  // Rounds up to whole frames: `wait 0.01` is 0.6 of a frame and runs 1, `wait 0.5` runs 30. The
  // small subtraction keeps a quotient that float rounding left just above a whole number from
  // costing an extra frame.
  const int frames = static_cast<int>(std::ceil(seconds / AutomationTarget::kFrameSeconds - 1e-4));
  game.StepFrames(frames);
  return Json{{"ok", true}, {"frames", frames}};
}

Json Automation::Frames(const Words& words) {
  int n = 0;
  try {
    std::size_t used = 0;
    n = std::stoi(words[1], &used);
    // std::stoi stops at the first character that is no digit, so `used` rejects "10x"; a number
    // too large for int throws and gets the usage as well.
    if (used != words[1].size() || n < 0) return Fail("usage: frames N");
  } catch (...) {
    return Fail("usage: frames N");
  }
  if (n > kMaxFrames)
    return Fail("frames runs at most " + std::to_string(kMaxFrames) + " frames (a day of game time), not " + words[1]);
  game.StepFrames(n);
  return Json{{"ok", true}, {"frames", n}};
}

Json Automation::Back(const Words&) {
  game.GetRuntime().GetInput().PressBack();
  game.StepFrames(1);
  return Json{{"ok", true}};
}

// A value is checked before it is applied, so a refused one leaves the platform as it was. Unlike
// Tap() and Back(), this steps no frame.
Json Automation::Set(const Words& words) {
  const std::string& what = words[1];
  const std::string& value = words[2];
  if (what == "lang") {
    // The same codes as --lang: the platform hands the code on as it is.
    if (!engine::IsLanguageCode(value)) return Fail("lang is a language code such as ja or en");
    game.SetLanguage(value);
  } else if (what == "net") {
    engine::Reachability net{};
    if (!ParseNet(value, net)) return Fail("net is none, carrier or lan");
    game.SetReachability(net);
  } else if (what == "platform") {
    engine::PlatformKind kind{};
    if (!ParsePlatform(value, kind)) return Fail("platform is android, ios or desktop");
    game.SetPlatformKind(kind);
  } else if (what == "ads") {
    if (value != "fill" && value != "nofill") return Fail("ads is fill or nofill");
    game.SetAdsFill(value == "fill");
  } else {
    return Fail("unknown setting " + what);
  }
  return Json{{"ok", true}};
}

Json Automation::TreeOf(const Words& words) {
  engine::Runtime& runtime = game.GetRuntime();
  // An array in both cases: a single node for PATH, otherwise the roots of each loaded scene and
  // then those of the persistent scene.
  Json tree = Json::array();
  if (words.size() == 2) {
    const engine::GameObject* o = runtime.FindPath(words[1]);
    if (!o) return Fail("no object at " + words[1]);
    tree.push_back(Tree(*o));
  } else {
    for (const auto& s : runtime.Scenes())
      for (const auto& r : s->Roots()) tree.push_back(Tree(*r));
    for (const auto& r : runtime.PersistentScene().Roots()) tree.push_back(Tree(*r));
  }
  return Json{{"ok", true}, {"tree", std::move(tree)}};
}

// If this leaves the game not running, Execute() notices it afterwards and marks the run as
// failed.
Json Automation::Restart(const Words&) {
  if (engine::ErrorOr<void> restarted = game.Restart(); restarted.IsError()) return Fail(restarted.ErrorText());
  return Json{{"ok", true}};
}

// Execute() waits too, but only after the answer is composed, which is too late for what `state`
// reports.
Json Automation::StateOf(const Words&) {
  // What it says of the progress holds now: the store has checked that its
  // database is still at its name and that every save reached it.
  if (engine::SaveStore* store = game.Store()) store->WaitDurable();
  return State();
}

Json Automation::NoAdService(const Words&) { return Fail("no advertisement service is running"); }

Json Automation::NoRenderer(const Words&) { return Fail("this build draws nothing: no renderer"); }

// Only marks the run as finished: Execute() still waits for the saves, and RunAutomation() writes
// this answer before it stops.
Json Automation::Quit(const Words&) {
  finished = true;
  return Json{{"ok", true}};
}

namespace {

// std::getline with a bound: false at the end of the input, or when the line
// runs past `limit` (then `tooLong` is set and the rest is left unread).
bool ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::istream::sentry ok(in, true);
  if (!ok) return false;
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Reading the buffer directly leaves the stream's state to be set here. A last line without
      // a newline is still returned, with only eofbit set; failbit is added when nothing was left.
      in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
      return !line.empty();
    }
    if (c == '\n') return true;
    // Checked before the byte is added, so a line of exactly `limit` bytes passes and one more
    // byte makes it too long. The newline is not counted.
    if (line.size() == limit) {
      tooLong = true;
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
}

}  // namespace

int RunAutomation(Automation& automation, std::istream& in, std::ostream& out, bool stopOnFailure,
                  const std::string& source) {
  std::string line;
  bool tooLong = false;
  int number = 0;
  while (!automation.Finished()) {
    const bool read = ReadBoundedLine(in, line, kMaxCommandLineBytes, tooLong);
    // Blank lines and comments count as well, so the number in the message matches the input.
    ++number;
    if (tooLong) {
      out << Json{{"ok", false},
                  {"error", source + ": line " + std::to_string(number) + " is longer than the limit of " +
                                std::to_string(kMaxCommandLineBytes) + " bytes for a command"}}
                 .dump(-1, ' ', false, Json::error_handler_t::replace)
          << "\n"
          << std::flush;
      return 1;
    }
    if (!read) break;
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    Json answer = automation.Execute(line);
    // Answers echo the command's words, which need not be UTF-8; JSON must be.
    out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n" << std::flush;
    // A game that cannot go on ends the run with status 1 even without stopOnFailure; other failed
    // answers do so only with it.
    if (automation.Failed() || (stopOnFailure && !answer.value("ok", false))) return 1;
    if (automation.Finished()) break;
  }
  return 0;
}

}  // namespace headless
