// The automation protocol's command reader over arbitrary lines, run as
// `moonbay --headless --script` runs them: a fresh game on a tiny scene per
// input. Every command answers exactly one line of valid JSON with "ok".
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/app.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "fuzz_support.h"

namespace {

// `wait` and `frames` do what they are told; stepping minutes of game time
// for one input would only slow the search, so inputs get a frame budget.
constexpr double kFrameBudget = 240;

double FramesAsked(const std::string& line) {
  std::istringstream words(line);
  std::string verb, count;
  if (!(words >> verb >> count)) return 0;
  const double value = std::strtod(count.c_str(), nullptr);
  if (verb == "frames") return value;
  if (verb == "wait") return value * 60;
  return 0;
}

struct Setup {
  Setup() { fuzz::SilenceLog(); }
  fuzz::ScratchFolder scratch;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;  // for the whole run; its destructor removes the scratch folder at exit
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string script, line;
  double frames = 0;
  while (std::getline(lines, line)) {
    const double asked = FramesAsked(line);
    if (!(asked <= kFrameBudget - frames)) continue;  // also drops NaN
    frames += asked > 0 ? asked : 0;
    script += line + "\n";
  }

  headless::HeadlessSettings settings;
  settings.contentDir = std::string(MOONBAY_SOURCE_DIR) + "/tests/fixtures/tiny";
  settings.saveDir = setup.scratch.path / "saves";
  headless::HeadlessGame game(app::Types(), settings);
  if (game.Start().IsError()) fuzz::Broken("the tiny fixture did not start");
  headless::Automation automation(game);
  app::InstallGameAutomation(automation);

  std::istringstream in(script);
  std::ostringstream out;
  headless::RunAutomation(automation, in, out, false);

  std::istringstream answers(out.str());
  while (std::getline(answers, line)) {
    const auto answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.is_discarded() || !answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean())
      fuzz::Broken("an answer is not one JSON object with \"ok\"");
  }
  return 0;
}
