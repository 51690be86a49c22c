#pragma once
#include <iosfwd>
#include <memory>

#include "app/options.h"
#include "backends/headless/automation.h"
#include "engine/data/type_registry.h"

namespace app {

// Every type scenes may name: the engine's UI elements and the game's own.
const engine::TypeRegistry& Types();

// The exit status of a game that ended with the player's progress not kept
// (see ExitStatusKeepingProgress).
constexpr int kExitProgressNotKept = 3;

// A game that ends with its progress not kept says so on standard error and
// ends with kExitProgressNotKept, unless `status` already tells of a failure.
int ExitStatusKeepingProgress(engine::SaveStore* store, int status);

// Adds the game's fields to the automation's `state` answer.
void InstallGameAutomation(headless::Automation& automation);

int RunHeadless(const Options& options, std::istream& commands, std::ostream& answers);
// Builds every scene of the content without running it; prints each error.
int RunCheck(const Options& options, std::ostream& out);
// Prints ShownTexts as one JSON array: where, text, font, fontSize, wrap, width.
int RunListTexts(const Options& options, std::ostream& out);

}  // namespace app
