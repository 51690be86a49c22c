#pragma once
#include "app/options.h"

namespace app {

// The game in a window, as a player starts it; returns the exit status.
int RunDesktop(const Options& options);

}  // namespace app
