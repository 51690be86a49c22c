/*
 * Puts a working `ad` command in place of the one that only refuses and adds the `ads` field to
 * `state`, both through the target's AdControl(). The lambdas hold a reference to the game, so it
 * has to outlive the automation.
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
  automation.AddCommand(kAdCommand, [&game](const Automation::Words& words) {
    const std::string& what = words[1];
    // Fetched for each command, since a restart may replace the SDK behind it.
    engine::AdTestControl& ads = game.AdControl();
    Json answer;
    if (what == "reward" || what == "close") {
      const auto outcome = what == "reward" ? ads.Reward() : ads.Close();
      if (outcome == engine::AdTestControl::Outcome::NothingShown)
        return Fail(what == "reward" ? "no rewarded video is playing" : "no advertisement is on the screen");
    } else if (what == "fail") {
      // Read before FailShow(), which may change what is on the screen; null means the failure is
      // kept for the next show.
      const Json failed = Shown(ads.CurrentStatus());
      ads.FailShow();
      answer = Json{{"failed", failed.is_null() ? Json("next") : failed}};
    } else {
      return Fail("usage: " + kAdCommand.Usage());
    }
    game.StepFrames(1);
    // After reward or close the answer is still null; this assignment turns it into an object.
    answer["ok"] = true;
    return answer;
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
