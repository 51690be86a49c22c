#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/headless/automation_target.h"

namespace headless {

// One command of the protocol: its verb, its usage and what it does, as the
// dispatch checks it and the reference (docs/headless.md) shows it.
struct CommandInfo {
  // Said of a command that checks its words itself.
  static constexpr std::size_t kAnyWords = static_cast<std::size_t>(-1);
  std::string_view verb;
  std::string_view arguments;  // after the verb: "PATH", "[PATH]", "" for none
  std::size_t minArguments = 0;
  std::size_t maxArguments = 0;
  std::string_view summary;    // what it does and what its answer holds
  std::string Usage() const;
};

// Commands the protocol knows but only refuses, until a layer that has them
// (an advertisement service, a renderer) puts its own in their place.
inline constexpr CommandInfo kAdCommand{
    "ad", "reward|close|fail", 1, 1,
    "Acts as the player in front of the test advertisement, then runs one frame: `reward` (the rewarded video "
    "grants its reward), `close` (the advertisement on the screen is closed), `fail` (the advertisement on the "
    "screen fails to show; with none on the screen, the next one asked to show fails). `fail` answers `failed`: "
    "interstitial, rewarded or next."};
inline constexpr CommandInfo kScreenshotCommand{
    "screenshot", "FILE", 1, 1,
    "Draws the frame with the software renderer and writes it to FILE as PNG. `file`: FILE. Only in builds that "
    "draw; the page refuses it (capture the page instead)."};

// The headless automation protocol: one command a line, one JSON object a
// line in answer, always with "ok" and, on failure, "error". The commands
// are a table (Commands()); a command given the wrong number of words is
// refused with its usage. Other layers add theirs (AddCommand), or replace
// one this layer only refuses (`ad` without an advertisement service,
// `screenshot` in a build that draws nothing).
class Automation {
 public:
  using Json = nlohmann::json;
  using Words = std::vector<std::string>;
  // Fills game-level fields of the `state` answer.
  using StateProvider = std::function<void(engine::Runtime&, Json&)>;
  // Runs a command; `words` holds the verb and its arguments, their number
  // already checked against the command's usage.
  using Command = std::function<Json(const Words& words)>;

  explicit Automation(AutomationTarget& game);

  void AddStateProvider(StateProvider provider) { providers.push_back(std::move(provider)); }
  // Adds a command, or replaces the one with the same verb in its place.
  void AddCommand(const CommandInfo& info, Command run);
  // The commands in the order the reference lists them.
  std::vector<CommandInfo> Commands() const;
  // The commands of an automation no other layer added to.
  static std::vector<CommandInfo> ProtocolCommands();

  Json Execute(const std::string& line);
  Json State();
  Json Tree(const engine::GameObject& object) const;
  // Set once a `quit` command ran or the game asked the platform to quit.
  bool Finished() const { return finished || failed || game.QuitRequested(); }
  // Set once the game hit an error it cannot go on from.
  bool Failed() const { return failed; }

 private:
  struct Entry {
    CommandInfo info;
    Command run;
  };
  struct BuiltIn {
    CommandInfo info;
    Json (Automation::*run)(const Words&);
  };
  static std::span<const BuiltIn> BuiltIns();
  Json ExecuteCommand(const std::string& line);
  Json Tap(engine::Vec2 point);
  // The built-in commands, each checked for its number of words already.
  Json TapPath(const Words& words);
  Json TapPoint(const Words& words);
  Json Wait(const Words& words);
  Json Frames(const Words& words);
  Json Back(const Words& words);
  Json Set(const Words& words);
  Json TreeOf(const Words& words);
  Json Restart(const Words& words);
  Json StateOf(const Words& words);
  Json NoAdService(const Words& words);
  Json NoRenderer(const Words& words);
  Json Quit(const Words& words);

  AutomationTarget& game;
  std::vector<StateProvider> providers;
  std::vector<Entry> commands;
  bool finished = false;
  bool failed = false;
};

// What `wait` and `frames` run at most: a day of game time, far beyond any
// script; a command that runs longer leaves the protocol deaf meanwhile.
constexpr int kMaxWaitSeconds = 86400;
constexpr int kMaxFrames = kMaxWaitSeconds * 60;  // of AutomationTarget::kFrameSeconds

// A command line longer than this ends the run with an error answer and
// status 1: an endless line must not take the memory with it.
constexpr std::size_t kMaxCommandLineBytes = 4u << 20;

// Runs commands from `in` until it ends or the game finishes; with
// stopOnFailure, the first failing command ends the run. Returns the exit
// status. `source` names the input in messages (the script's file, or
// standard input).
int RunAutomation(Automation& automation, std::istream& in, std::ostream& out, bool stopOnFailure,
                  const std::string& source = "standard input");

}  // namespace headless
