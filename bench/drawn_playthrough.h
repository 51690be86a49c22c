#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backends/headless/headless_game.h"
#include "backends/sdl/offscreen.h"

namespace bench {

// A playthrough script (the e2e one: tests/e2e/playthrough.script) played
// frame by frame as a window plays it: the headless core steps each frame,
// then the SDL renderer draws it into a 720×1280 software surface with its
// texture cache, decode threads and fetching ahead. As in the desktop game,
// the first frame of a new scene is drawn complete (a loading step that waits
// for its pictures); every other frame draws what is decoded and leaves the
// rest out. A `restart` drops the renderer with the core, as a killed process
// would. Taps go through hit testing at the centre of the named object, as the
// automation's do; the script's checks (#>) are the e2e test's business.
//
// The script taps as fast as the game lets it, often on consecutive frames: a
// `minTapInterval` plays it at a player's pace instead, with frames run before
// any tap that would come sooner than that after the one before. And frames
// run back to back unless `wallSecondsPerFrame` paces them as a display does
// (a frame that ends early waits for the rest of its interval), which is what
// gives the decode threads their real time.
class DrawnPlaythrough {
 public:
  struct Frame {
    double coreMicros = 0;  // Runtime::Step
    double syncMicros = 0;  // of that, waiting in fdatasync: the frame's saves reaching the disk
    double drawMicros = 0;  // SceneRenderer::Draw (or DrawComplete) and the present
    bool loading = false;   // the first frame of a scene, drawn complete
    int pending = 0;        // pictures left out because they were still decoding
  };

  DrawnPlaythrough(std::filesystem::path contentDir, std::filesystem::path saveDir, float minTapInterval = 0,
                   double wallSecondsPerFrame = 0);
  ~DrawnPlaythrough();

  // Runs every command; throws on one that cannot run (an unknown object, an
  // advertisement that is not there), which means the script and the stage
  // disagree.
  void Play(const std::filesystem::path& script);

  const std::vector<Frame>& Frames() const { return frames; }
  // The views the game screen showed, and how many the stage has.
  const std::set<std::string>& ViewsShown() const { return viewsShown; }
  int ViewCount() const { return viewCount; }
  // The largest the texture cache held, over every renderer the run made.
  std::size_t TexturePeakBytes() const { return texturePeak; }
  std::size_t TextureBudget() const;

 private:
  void Run(const std::string& line);
  void StepFrames(int n);
  void StepFrame();
  void NewRenderer();
  // Runs the frames that keep a tap at least minTapInterval after the last.
  void Pace();

  headless::HeadlessGame game;
  std::filesystem::path contentDir;
  std::unique_ptr<sdl::OffscreenRenderer> offscreen;
  int drawnScene = -1;
  int paceFrames = 0;
  double wallSecondsPerFrame = 0;
  int framesSinceTap = 0;
  std::vector<Frame> frames;
  std::set<std::string> viewsShown;
  int viewCount = 0;
  std::size_t texturePeak = 0;
};

}  // namespace bench
