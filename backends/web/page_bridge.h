#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "engine/save/save_store.h"

namespace headless {
class Automation;
}

namespace web {

class WebGame;

// What the C++ side tells the page's script (web/page.js, web/storage.js) and the
// page's calls into the game. Every function here runs on the main thread.
namespace page {

// Routes the engine's log lines to the console: info to console.log,
// warnings to console.warn, errors to console.error.
void RouteLogToConsole();
// Whether the page could read the browser's storage into /save (web/storage.js);
// `reason` says why not (the page has said so in the console once).
bool StorageUsable(std::string& reason);
// Whether the folder's changes reach the browser's storage: NotOpen when the
// storage was refused or another tab plays now, Failing while store-backs
// fail (they are tried again).
engine::ProgressState StorageProgress();
// The canvas's size on the page in CSS pixels (the page fits it to the screen).
std::pair<int, int> CanvasSize();
// A frame was presented (the first one resolves moonbay.ready).
void FramePresented(std::uint64_t count);
// The game's frames that saved have committed: the page starts (or
// schedules) a sync of /save to persistent storage.
void SavesCommitted();
// The load or the game failed: the page shows `message` and moonbay.ready rejects.
void Failed(const std::string& message);
// Resumes the browser's frame callback where it stood still (no-op otherwise).
void Wake();
// Resumes or suspends the page's audio context (sound started, all ended).
void AudioRunning(bool running);

// Serves moonbay.command from the page with this automation of this game,
// and runs the game's frames from the browser's frame pacing. Both live as
// long as the page.
void Run(WebGame& game, headless::Automation& automation);

}  // namespace page
}  // namespace web
