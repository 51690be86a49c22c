#pragma once
#include <string>
#include <vector>

#include "backends/headless/headless_game.h"
#include "engine/core/error_or.h"

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool check = false;
  bool texts = false;
  bool commands = false;  // print the protocol's reference (docs/headless.md)
  std::string script;  // empty: standard input
  headless::HeadlessSettings settings;
  // Whether --lang and --net were given: the desktop game reads the device's
  // own language and network otherwise.
  bool languageGiven = false;
  bool netGiven = false;
  // The window's frame loop: a log line a second with the frames presented,
  // and presenting every frame whether or not it changed (to compare with).
  bool showFps = false;
  bool alwaysDraw = false;
};

// Parses the command line; a bad option gives a one-line message.
engine::ErrorOr<Options> ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
