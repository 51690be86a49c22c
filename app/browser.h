#pragma once
#include "app/options.h"

namespace app {

// The game on the page's canvas, as a player opens it: starts the game and
// hands its frames to the browser; returns at once (the page keeps it running).
int RunBrowser(const Options& options);

}  // namespace app
