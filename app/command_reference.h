#pragma once
#include <string>

namespace app {

// The headless protocol's reference page (docs/headless.md), in Markdown:
// every command of a build that draws, with its usage, from the command
// table; the answers; the exit status.
std::string CommandReference();

}  // namespace app
