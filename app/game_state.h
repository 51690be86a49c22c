#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"

namespace app {

// Fills the game's fields of the automation's `state` answer from the
// controllers of the loaded scene; a field stays null when the scene has no
// such controller (a stage-select or loading scene). Nothing is created:
// controllers are asked for only when registered.
//
//   screen        "title" | "game" | null
//   view          the current view's object name | null
//   previousView  the name of the view left by the last move | null
//   slots         six {"item": name|null, "status": "None"|"Selected"|"Zoomed",
//                 "stored": name|null (the store's slot entry)}
//   items         {item name: "Belonging"|"Used"} for every item picked up
//   flags         {flag name: status name, or the number when it has none}
//                 for every entry that is not None
//   dialogs       {"item", "hint", "clear", "review": shown?,
//                 "itemType": the item dialog's item while it is shown | null}
//   locked        whether the input groups ignore taps (an animation plays)
void FillGameState(engine::Runtime& runtime, nlohmann::json& state);

}  // namespace app
