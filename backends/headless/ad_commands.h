#pragma once
#include "backends/headless/automation.h"

namespace headless {

// The `ad` commands, acting as the player in front of the scripted SDK's
// advertisement, and the `ads` field of `state`. Each command runs one frame
// afterwards, so the service has heard of it when the answer comes.
//
//   ad reward   the rewarded video on the screen grants its reward
//   ad close    the advertisement on the screen is closed
//   ad fail     the advertisement on the screen fails to show; with none on
//               the screen, the next one asked to show fails instead
//
//   "ads": {"shown": "interstitial" | "rewarded" | null,
//           "loaded": {"banner": bool, "interstitial": bool, "rewarded": bool}}
void InstallAdCommands(Automation& automation, AutomationTarget& game);

}  // namespace headless
