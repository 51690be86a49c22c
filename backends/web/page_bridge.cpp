#include "backends/web/page_bridge.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "backends/headless/automation.h"
#include "backends/web/web_game.h"
#include "engine/core/log.h"

namespace web::page {
namespace {

// clang-format off
EM_JS(void, moonbay_console_line, (int level, const char* line), {
  var text = UTF8ToString(line);
  if (level >= 2) console.error(text); else if (level == 1) console.warn(text); else console.log(text);
});

// Null means storage works; a page that never set its storage state counts as a refusal.
EM_JS(char*, moonbay_storage_refusal, (), {
  var state = Module['moonbayStorage'] || { ok: false, reason: 'the page did not mount storage' };
  if (state.ok) return 0;
  var text = String(state.reason);
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// 0 kept, 1 not kept at all (refused, or another tab plays), 3 failing (tried again).
EM_JS(int, moonbay_storage_progress, (), {
  var state = Module['moonbaySaves'] ? Module['moonbaySaves'].progress() : 'refused';
  return state === 'failing' ? 3 : state === 'refused' || state === 'elsewhere' ? 1 : 0;
});

EM_JS(void, moonbay_frame_ran, (double count, int picturesComing), {
  if (Module['moonbayPage']) Module['moonbayPage'].frameRan(count, picturesComing);
});

EM_JS(void, moonbay_frame_presented, (double count), {
  if (Module['moonbayPage']) Module['moonbayPage'].presented(count);
});

EM_JS(void, moonbay_saves_committed, (), {
  if (Module['moonbaySaves']) Module['moonbaySaves'].committed();
});

EM_JS(void, moonbay_failed, (const char* message), {
  if (Module['moonbayPage']) Module['moonbayPage'].failed(UTF8ToString(message));
});

// While the frame callback stands still, input (and a resized page) wakes it.
EM_JS(void, moonbay_wake_on_input, (), {
  ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'mouseup', 'keydown', 'keyup', 'resize', 'focus']
    .forEach(function (type) {
      window.addEventListener(type, function () { Module['_moonbay_wake'](); }, { capture: true, passive: true });
    });
  if (window.visualViewport) window.visualViewport.addEventListener('resize', function () { Module['_moonbay_wake'](); });
});

// Work that no frame waits for, when the page's thread has nothing else to do.
EM_JS(void, moonbay_request_idle, (), {
  (self.requestIdleCallback || function (work) { setTimeout(work, 1); })(function () { Module['_moonbay_idle'](); });
});

// The audio context mixes on the page's thread for as long as it runs, silence included.
EM_JS(void, moonbay_audio_running, (int running), {
  var context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!context) return;
  if (running && context.state === 'suspended') context.resume();
  else if (!running && context.state === 'running') context.suspend();
});
// clang-format on

// The one game of the page and its automation: the page's calls (exported C
// functions) and the browser's frame callback reach them through here.
struct Session {
  WebGame* game = nullptr;
  headless::Automation* automation = nullptr;
  std::string answer;  // the last command's answer, read by the page before the next call
  std::uint64_t frames = 0;  // browser frames run
  bool stopped = false;
  bool idleWorkAsked = false;  // after the first frame
  bool paused = false;  // the frame callback stands still until input, a timer or a decoded picture
  long timer = 0;       // the timer that resumes it
};
Session session;

// A frame callback with nothing to do still costs the page's thread its
// turn on every display frame: when nothing is due for a few frames, the
// browser stops calling it.
constexpr double kQuietMs = 50;

// The flag is set first, so the page hears of a failure once even when a command and a frame both
// lead here.
void Stop() {
  if (session.stopped) return;
  session.stopped = true;
  emscripten_cancel_main_loop();
  Failed(session.game->StopReason());
}

void OnTimer(void*) {
  session.timer = 0;
  Wake();
}

void OnBrowserFrame(void*) {
  if (session.stopped) return;
  const double now = emscripten_get_now();
  if (!session.game->Frame(now)) Stop();
  moonbay_frame_ran(static_cast<double>(++session.frames), session.game->PicturesComing());
  if (session.stopped) return;
  std::optional<double> wake;
  if (!session.game->Quiet(now, kQuietMs, wake)) return;
  session.paused = true;
  emscripten_pause_main_loop();
  if (wake) session.timer = emscripten_set_timeout(OnTimer, std::max(0.0, *wake - emscripten_get_now()), nullptr);
}

}  // namespace

void RouteLogToConsole() {
  engine::SetLogSink([](engine::LogLevel level, std::string_view line) {
    // A string_view need not end in a zero, which UTF8ToString relies on, hence the copy.
    const std::string text(line);
    moonbay_console_line(static_cast<int>(level), text.c_str());
  });
}

bool StorageUsable(std::string& reason) {
  char* refusal = moonbay_storage_refusal();
  if (!refusal) return true;
  reason = refusal;
  std::free(refusal);
  return false;
}

engine::ProgressState StorageProgress() {
  switch (moonbay_storage_progress()) {
    case 1: return engine::ProgressState::NotOpen;
    case 3: return engine::ProgressState::Failing;
    default: return engine::ProgressState::Kept;
  }
}

// Rounds to whole pixels and never goes below 1: 799.5 gives 800, and a canvas with no size yet
// gives 1 by 1.
std::pair<int, int> CanvasSize() {
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height)))};
}

void Wake() {
  if (!session.paused || session.stopped) return;
  session.paused = false;
  if (session.timer) emscripten_clear_timeout(std::exchange(session.timer, 0));
  emscripten_resume_main_loop();
}

void AudioRunning(bool running) { moonbay_audio_running(running ? 1 : 0); }

void FramePresented(std::uint64_t count) {
  moonbay_frame_presented(static_cast<double>(count));
  if (!std::exchange(session.idleWorkAsked, true)) moonbay_request_idle();
}
void SavesCommitted() { moonbay_saves_committed(); }
void Failed(const std::string& message) { moonbay_failed(message.c_str()); }

void Run(WebGame& game, headless::Automation& automation) {
  session.game = &game;
  session.automation = &automation;
  moonbay_wake_on_input();
  emscripten_set_main_loop_arg(OnBrowserFrame, nullptr, 0, 0);
}

}  // namespace web::page

extern "C" {

// One automation command (one protocol line); returns its JSON answer, valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* moonbay_command(const char* line) {
  using web::page::session;
  if (!session.automation) return R"({"ok":false,"error":"the game has not started"})";
  session.game->TakeOverByAutomation();
  const auto answer = session.automation->Execute(line ? line : "");
  session.answer = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (session.automation->Failed()) web::page::Stop();
  session.game->RequestFrame();
  web::page::Wake();
  return session.answer.c_str();
}

// Input, a decoded picture or the page's own wish for a frame: the frame
// callback runs again where it stood still.
EMSCRIPTEN_KEEPALIVE void moonbay_wake() { web::page::Wake(); }

// The page's thread is idle: one piece of the work asked for.
EMSCRIPTEN_KEEPALIVE void moonbay_idle() {
  using web::page::session;
  if (session.game && !session.stopped && session.game->BuildAhead()) web::page::moonbay_request_idle();
}

// The first user gesture: a browser lets sound start only from one.
EMSCRIPTEN_KEEPALIVE void moonbay_open_sound() {
  if (web::page::session.game) web::page::session.game->OpenSound();
}

}  // extern "C"
