#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/headless/automation_target.h"

namespace headless {

// The headless automation protocol: one command a line, one JSON object a
// line in answer, always with "ok" and, on failure, "error".
//
//   tap PATH            taps the centre of the object's rect; "hit": the clicked
//                       button's object path or null
//   tapxy X Y           taps a canvas point
//   wait SECONDS        runs frames for that much game time
//   frames N            runs N frames
//   back                the back key goes down for one frame
//   set lang|net|platform|ads VALUE
//   ad reward|close|fail
//   tree [PATH]         the object tree
//   state               what the player sees (see State)
//   restart             drops memory as a killed process would, starts again
//   screenshot FILE
//   quit
class Automation {
 public:
  using Json = nlohmann::json;
  // Fills game-level fields of the `state` answer.
  using StateProvider = std::function<void(engine::Runtime&, Json&)>;
  // Extra commands from other layers: returns false when it does not know the verb.
  using CommandHandler = std::function<bool(const std::vector<std::string>& words, Json& answer)>;

  explicit Automation(AutomationTarget& game) : game(game) {}

  void AddStateProvider(StateProvider provider) { providers.push_back(std::move(provider)); }
  void AddCommandHandler(CommandHandler handler) { handlers.push_back(std::move(handler)); }

  Json Execute(const std::string& line);
  Json State();
  Json Tree(const engine::GameObject& object) const;
  // Set once a `quit` command ran or the game asked the platform to quit.
  bool Finished() const { return finished || failed || game.QuitRequested(); }
  // Set once the game hit an error it cannot go on from.
  bool Failed() const { return failed; }

 private:
  Json ExecuteCommand(const std::string& line);
  Json Tap(engine::Vec2 point);
  AutomationTarget& game;
  std::vector<StateProvider> providers;
  std::vector<CommandHandler> handlers;
  bool finished = false;
  bool failed = false;
};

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
