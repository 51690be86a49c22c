/*
 * Drives a script against the headless game and draws each frame it steps with the offscreen
 * renderer. Each script line becomes queued input, a stretch of frames or a restart, and the
 * frames go through one routine that steps the core, draws, and then records timings and views.
 * The count of frames since the last tap is shared between that routine and the pacing of taps.
 * The renderer follows the game's lifetime: a restart replaces it, and the texture peak is carried
 * over.
 */
#include "bench/drawn_playthrough.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/app.h"
#include "bench/samples.h"
#include "bench/save_probe.h"
#include "game/navigation/room.h"
#include "game/navigation/room_manager.h"

namespace bench {
namespace {

headless::HeadlessSettings Settings(std::filesystem::path contentDir, std::filesystem::path saveDir) {
  headless::HeadlessSettings settings;
  settings.contentDir = std::move(contentDir);
  settings.saveDir = std::move(saveDir);
  return settings;
}

}  // namespace

// The game gets a copy of the content path before the path is moved into contentDir, which relies
// on game being declared first. Subtracting 1e-4 before rounding up absorbs float error: with
// frames of 1/60 s, 0.5 s coming out as 30.00001 still gives 30 frames, not 31.
DrawnPlaythrough::DrawnPlaythrough(std::filesystem::path content, std::filesystem::path saveDir, float minTapInterval,
                                   double wallSecondsPerFrame)
    : game(app::Types(), Settings(content, std::move(saveDir))),
      contentDir(std::move(content)),
      paceFrames(static_cast<int>(std::ceil(minTapInterval / headless::HeadlessGame::kFrameSeconds - 1e-4))),
      wallSecondsPerFrame(wallSecondsPerFrame) {
  if (const engine::ErrorOr<void> started = game.Start(); started.IsError())
      throw std::runtime_error("the game did not start: " + started.ErrorText());
  NewRenderer();
}

DrawnPlaythrough::~DrawnPlaythrough() = default;

void DrawnPlaythrough::NewRenderer() {
  // The cache goes with its renderer, so its peak has to be taken before the reset.
  if (offscreen) texturePeak = std::max(texturePeak, offscreen->Scene()->Textures().PeakBytes());
  offscreen.reset();
  offscreen = std::make_unique<sdl::OffscreenRenderer>(contentDir);
  if (!offscreen->Scene()) throw std::runtime_error("no software renderer");
  // Matches no scene, so the next frame is drawn complete even if the scene index is unchanged.
  drawnScene = -1;
}

std::size_t DrawnPlaythrough::TextureBudget() const { return offscreen->Scene()->Textures().Budget(); }

void DrawnPlaythrough::Play(const std::filesystem::path& script) {
  std::ifstream in(script);
  if (!in) throw std::runtime_error("cannot read " + script.string());
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    Run(line);
  }
  // NewRenderer only counts renderers it replaces; the last one is counted here.
  texturePeak = std::max(texturePeak, offscreen->Scene()->Textures().PeakBytes());
}

void DrawnPlaythrough::Run(const std::string& line) {
  std::istringstream words(line);
  std::string verb, a, b;
  words >> verb >> a >> b;
  engine::Runtime& runtime = game.GetRuntime();
  auto fail = [&](const std::string& why) { throw std::runtime_error("\"" + line + "\": " + why); };
  // Pacing comes before the object is looked up, so the tap lands where the object is after those
  // frames.
  if (verb == "tap" || verb == "tapxy" || verb == "back") Pace();
  if (verb == "tap" || verb == "tapxy") {
    engine::Vec2 point;
    if (verb == "tap") {
      const engine::GameObject* object = runtime.FindPath(a);
      if (!object) fail("no such object");
      const engine::Vec3 p = object->transform().Position();
      point = {p.x, p.y};
    } else {
      point = {std::stof(a), std::stof(b)};
    }
    runtime.GetInput().QueueTap(point);
    // Reset before the step, so the frame that handles the tap counts as 1.
    framesSinceTap = 0;
    StepFrames(1);
  } else if (verb == "wait") {
    StepFrames(static_cast<int>(std::ceil(std::stof(a) / headless::HeadlessGame::kFrameSeconds - 1e-4)));
  } else if (verb == "frames") {
    StepFrames(std::stoi(a));
  } else if (verb == "back") {
    runtime.GetInput().PressBack();
    framesSinceTap = 0;
    StepFrames(1);
  } else if (verb == "ad") {
    using Outcome = engine::AdTestControl::Outcome;
    if (a == "reward" && game.Ads().Reward() == Outcome::NothingShown) fail("no rewarded video is playing");
    if (a == "close" && game.Ads().Close() == Outcome::NothingShown) fail("no advertisement is on the screen");
    if (a == "fail") game.Ads().FailShow();
    StepFrames(1);
  } else if (verb == "restart") {
    if (const engine::ErrorOr<void> restarted = game.Restart(); restarted.IsError()) fail(restarted.ErrorText());
    NewRenderer();
  } else if (verb != "state" && verb != "tree" && verb != "screenshot") {
    fail("not a command a drawn playthrough runs");
  }
  // Asks the game for its runtime again, because a restart may have replaced the one bound above.
  if (const auto& fatal = game.GetRuntime().FatalError()) fail(*fatal);
}

// With paceFrames 30 and the last tap's own frame counted, 29 more frames run and the new tap is
// handled 30 frames after the old one. A negative difference runs none.
void DrawnPlaythrough::Pace() {
  // A tap queued now is handled in the next frame.
  StepFrames(paceFrames - framesSinceTap);
}

void DrawnPlaythrough::StepFrames(int n) {
  for (int i = 0; i < n; ++i) StepFrame();
}

void DrawnPlaythrough::StepFrame() {
  engine::Runtime& runtime = game.GetRuntime();
  sdl::SceneRenderer& scene = *offscreen->Scene();
  ++framesSinceTap;
  const auto start = std::chrono::steady_clock::now();
  Frame frame;
  const double syncedBefore = SyncMicrosSoFar();
  frame.coreMicros = TimeMicros([&] { runtime.Step(headless::HeadlessGame::kFrameSeconds); });
  // The counter is a running total, so the difference is this step's share.
  frame.syncMicros = SyncMicrosSoFar() - syncedBefore;
  frame.drawMicros = TimeMicros([&] {
    if (runtime.ActiveSceneIndex() != drawnScene) {
      drawnScene = runtime.ActiveSceneIndex();
      frame.loading = true;
      scene.DrawComplete(runtime);
    } else {
      scene.Draw(runtime);
    }
    SDL_RenderPresent(offscreen->Renderer());
  });
  frame.pending = scene.PendingPictures();
  frames.push_back(frame);

  if (RoomManager::Exists())
    if (const Room* room = RoomManager::Instance()->CurrentRoom(); room && room->gameObject().ActiveInHierarchy())
      viewsShown.insert(room->gameObject().Name());
  // Rooms are counted once per scene, and the maximum keeps a scene without rooms from lowering
  // the count.
  if (frame.loading) {
    int rooms = 0;
    runtime.ForEachObject([&](engine::GameObject& o) { rooms += o.GetComponent<Room>() != nullptr; });
    viewCount = std::max(viewCount, rooms);
  }
  // Measured from the frame's start, so work uses up the interval; an overrun or an interval of 0
  // does not wait.
  std::this_thread::sleep_until(start + std::chrono::duration<double>(wallSecondsPerFrame));
}

}  // namespace bench
