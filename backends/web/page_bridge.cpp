#include "backends/web/page_bridge.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
// clang-format on

// The one game of the page and its automation: the page's calls (exported C
// functions) and the browser's frame callback reach them through here.
struct Session {
  WebGame* game = nullptr;
  headless::Automation* automation = nullptr;
  std::string answer;  // the last command's answer, read by the page before the next call
  std::uint64_t frames = 0;  // browser frames run
  bool stopped = false;
};
Session session;

void Stop() {
  if (session.stopped) return;
  session.stopped = true;
  emscripten_cancel_main_loop();
  Failed(session.game->StopReason());
}

void OnBrowserFrame(void*) {
  if (session.stopped) return;
  if (!session.game->Frame(emscripten_get_now())) Stop();
  moonbay_frame_ran(static_cast<double>(++session.frames), session.game->PicturesComing());
}

}  // namespace

void RouteLogToConsole() {
  engine::SetLogSink([](engine::LogLevel level, std::string_view line) {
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

std::pair<int, int> CanvasSize() {
  double width = 0, height = 0;
  emscripten_get_element_css_size("#canvas", &width, &height);
  return {std::max(1, static_cast<int>(std::lround(width))), std::max(1, static_cast<int>(std::lround(height)))};
}

void FramePresented(std::uint64_t count) { moonbay_frame_presented(static_cast<double>(count)); }
void SavesCommitted() { moonbay_saves_committed(); }
void Failed(const std::string& message) { moonbay_failed(message.c_str()); }

void Run(WebGame& game, headless::Automation& automation) {
  session.game = &game;
  session.automation = &automation;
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
  return session.answer.c_str();
}

}  // extern "C"
