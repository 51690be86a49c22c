/*
 * Lets a script act on the test advertisements and read which are shown or loaded. Both lambdas
 * keep a reference to the game, so it must be alive whenever the automation calls them. An
 * accepted command changes the ad control first and then steps a frame, while the state provider
 * only reads.
 */
#include "backends/headless/ad_commands.h"

namespace headless {
namespace {

using Json = nlohmann::json;

Json Fail(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

Json Shown(const engine::AdTestControl::Status& status) {
  if (status.interstitialShown) return "interstitial";
  if (status.rewardedShown) return "rewarded";
  return nullptr;
}

}  // namespace

void InstallAdCommands(Automation& automation, AutomationTarget& game) {
  automation.AddCommandHandler([&game](const std::vector<std::string>& words, Json& answer) {
    // False passes the words on to the next handler; a malformed ad command is still claimed, so
    // it gets the usage answer.
    if (words.empty() || words[0] != "ad") return false;
    const std::string what = words.size() == 2 ? words[1] : "";
    engine::AdTestControl& ads = game.AdControl();
    if (what == "reward" || what == "close") {
      const auto outcome = what == "reward" ? ads.Reward() : ads.Close();
      if (outcome == engine::AdTestControl::Outcome::NothingShown) {
        answer = Fail(what == "reward" ? "no rewarded video is playing" : "no advertisement is on the screen");
        return true;
      }
    } else if (what == "fail") {
      // Read before FailShow, since that call may take the advertisement off the screen; null
      // becomes "next" in the answer.
      const Json failed = Shown(ads.CurrentStatus());
      ads.FailShow();
      answer = Json{{"failed", failed.is_null() ? Json("next") : failed}};
    } else {
      answer = Fail("usage: ad reward|close|fail");
      return true;
    }
    game.StepFrames(1);
    answer["ok"] = true;
    return true;
  });
  automation.AddStateProvider([&game](engine::Runtime&, Json& state) {
    const auto status = game.AdControl().CurrentStatus();
    state["ads"] = Json{{"shown", Shown(status)},
                        {"loaded",
                         {{"banner", status.bannerLoaded},
                          {"interstitial", status.interstitialLoaded},
                          {"rewarded", status.rewardedLoaded}}}};
  });
}

}  // namespace headless
