#pragma once
#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backends/sdl/picture_decode.h"
#include "backends/sdl/remote_decoder.h"

namespace sdl {

enum class PictureState { Pending, Ready, Missing };

struct Picture {
  PictureState state = PictureState::Pending;
  SDL_Texture* texture = nullptr;  // set when Ready; valid until the next Upload or Finish
  PixelSize size;
  bool opaque = false;  // every pixel fully opaque: it may be copied without blending
  std::uint64_t version = 0;  // a new one for every texture made: tells a new raster from the old
  bool standIn = false;  // drawn clearly larger than rasterised: a sharper raster is on its way
};

// Pictures by asset id, decoded on worker threads and kept as textures within
// a memory budget. The main thread asks with Use (what it draws) and Prefetch
// (what it may draw soon); neither ever waits for a decode.
//
// Where the decodes run: on the cache's own threads (the desktop); with a
// RemoteDecoder, elsewhere (the browser's decoder workers: the main thread
// sends the queued jobs, a few at a time, and turns the replies into textures
// in Upload); with neither, on the main thread in Upload and Finish.
//
// Budget: the textures held never exceed it, except when a single frame draws
// more than fits (logged once). By default it follows the canvas's size on the
// output (FitCanvas): kCanvasesKept canvases of pixels, room for the view on
// screen, the views a tap away and a running animation's frames, at whatever
// pixel ratio the output has. A picture drawn in the current frame is never
// evicted. Otherwise what the current fetch-ahead plan does not hold goes
// first, least recently drawn first, then the plan's pictures from its end:
// the plan lists what is likely needed soonest first (the views a tap away,
// an animation's frames), so what sits deeper goes before them. Fetching
// ahead only fills the room that the current frame's pictures leave, and
// evicts nothing that the current plan or the current frame holds, so a plan
// never thrashes. What is further than a tap away is fetched only into room
// that no texture holds: it evicts nothing, so the pictures of the screens
// just left (a tap back, often) stay, and a plan's guesses do not push out
// what the next plan wants again.
//
// SVG pictures are rasterised at the size they are drawn (the largest seen so
// far, within kMaxSide); a picture drawn clearly larger than its texture is
// rasterised again in the background while the old texture stands in.
//
// Uploads: what the player sees now goes up at once on the desktop. Pictures
// not drawn now, and with a remote decoder every picture, share an allowance
// of bytes a frame and go up in bands of rows over as many frames as it takes;
// a picture counts as there (and is drawn) only once whole, so that no frame
// pays for a whole large upload and none shows half a picture.
//
// The workers also bring each picture into the renderer's own texture format
// (so that drawing it is a plain copy, not a per-pixel conversion) and note
// whether it is fully opaque.
class TextureCache {
 public:
  // A budget of this many bytes follows the canvas (FitCanvas).
  static constexpr std::size_t kFollowCanvas = 0;
  // The canvas is 4:3 views and the bars around them: one canvas holds a
  // view and a third of another. The browser's decoder workers keep every
  // raster made (deflated) behind the textures, so that what the budget lets
  // go comes back without rasterising: four canvases, the view on screen, its
  // own next pictures and the views a tap away. The desktop has no such
  // store and memory to spare: its budget keeps the views a few taps away
  // (74 MB at 720×1280, where a fixed 96 MB was before).
#ifdef __EMSCRIPTEN__
  static constexpr int kCanvasesKept = 4;
#else
  static constexpr int kCanvasesKept = 20;
#endif
  static constexpr int kMaxSide = 4096;
  // The bytes a frame of uploads that are spread (see above): in the
  // browser a 1170×1560 view goes up over four frames; the desktop's software
  // renderer copies faster than its decode threads raster.
#ifdef __EMSCRIPTEN__
  static constexpr std::size_t kSpreadUploadPerFrame = std::size_t{2} << 20;
#else
  static constexpr std::size_t kSpreadUploadPerFrame = std::size_t{4} << 20;
#endif
  // A build without threads (the browser's) decodes with its platform's
  // RemoteDecoder, or else on the main thread in Upload and Finish: what is
  // drawn at once, one fetch-ahead picture a frame.
#ifdef __EMSCRIPTEN__
  static constexpr int kDefaultDecodeThreads = 0;
#else
  static constexpr int kDefaultDecodeThreads = 3;
#endif

  // With `remote`, no decode threads are started: it decodes everything.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path contentDir, std::size_t budgetBytes = kFollowCanvas,
               int decodeThreads = kDefaultDecodeThreads, std::unique_ptr<RemoteDecoder> remote = nullptr);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Pictures used after this count as drawn in a new frame.
  void BeginFrame();
  // The canvas's size in output pixels: a budget that follows it is
  // kCanvasesKept times its pixels; shrinking, it evicts what it no longer fits.
  void FitCanvas(PixelSize canvas);
  // The picture to draw now at about `drawn` output pixels; queues its decode
  // ahead of every fetch-ahead when it is not there.
  Picture Use(const std::string& id, PixelSize drawn);
  // Starts a new fetch-ahead plan: what the previous plan queued and no worker
  // has started is dropped.
  void BeginPrefetch();
  // How far a fetched-ahead picture is from the screen: a tap or a change of
  // state away (Near), or further (Far). A plan lists its Near pictures first.
  enum class Reach { Near, Far };
  // Adds a picture to the plan. False once the plan has used up the room the
  // budget leaves (for a Far picture: the room no texture holds); later calls
  // add nothing.
  bool Prefetch(const std::string& id, PixelSize drawn, Reach reach = Reach::Near);
  // The size a picture was made for: an SVG's width and height (else its
  // viewBox), a PNG's pixels; {0, 0} for another kind or a file that does not
  // say. Read from the file's first bytes once, for fetching ahead pictures
  // that nothing draws yet.
  PixelSize AuthoredSize(const std::string& id);
  // Turns finished decodes into textures (main thread, once a frame).
  void Upload();
  // Finished decodes wait for Upload (without workers: decodes wait to be done there).
  bool HasResults();
  // Called on a decode thread each time a decode finishes, so that a loop
  // sleeping until something changes wakes up for it.
  void OnDecoded(std::function<void()> callback);
  // Waits for the decodes of what was drawn (not for fetching ahead) and
  // uploads them: for screenshots and the first frame. A remote decoder's
  // replies cannot be waited for: this uploads those that have arrived.
  void Finish();
  // Drops every texture (the renderer lost them).
  void Clear();
  // A blank 1×1 picture made as a decoded one is (its format, its upload);
  // the caller destroys it.
  SDL_Texture* BlankPicture() const;

  std::size_t Budget() const { return budget; }
  std::size_t ResidentBytes() const { return resident; }
  std::size_t PeakBytes() const { return peak; }
  std::size_t ResidentCount() const;

 private:
  enum class Priority { Needed, Ahead };
  struct Entry {
    SDL_Texture* texture = nullptr;
    PixelSize size;
    PixelSize requested;        // the size the latest decode was asked for
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;  // frame it was last drawn in
    std::uint64_t plan = 0;     // fetch-ahead plan that last asked for it
    std::size_t planRank = 0;   // its place in that plan: lower is needed sooner
    bool planFar = false;       // that plan fetches it as Reach::Far
    bool missing = false;
    bool opaque = false;
    bool scalable = false;      // an SVG: rasterised at the size drawn
    bool authoredRead = false;  // `authored` has been read from the file
    PixelSize authored;
    bool decoding = false;      // a job is queued or running
    Priority priority = Priority::Ahead;
    std::uint64_t ticket = 0;   // of the latest job; older results are dropped
    std::uint64_t version = 0;  // of the texture
  };
  struct Job {
    std::string id;
    std::filesystem::path file;
    PixelSize size;
    Priority priority;
    std::uint64_t ticket;
  };
  // A decode's outcome, from a thread of the cache's or from the remote decoder.
  using Result = RemoteDecoder::Reply;
  // A decoded picture going into its texture a band of rows a frame.
  struct Arriving {
    Result result;
    SDL_Texture* texture = nullptr;
    int rows = 0;  // in the texture so far
    std::size_t bytes = 0;
  };

  void Queue(Entry& entry, const std::string& id, PixelSize size, Priority priority);
  void Promote(const std::string& id);
  // Takes a decode's result into a texture: all of it, or with `allowance`
  // as many rows as its bytes allow, less them, the rest on later frames.
  void Admit(Result& result, std::size_t* allowance);
  // Puts the next rows of `arriving` into its texture as Admit does; true
  // once it is done with it (installed, stale or failed).
  bool Arrive(Arriving& arriving, std::size_t* allowance);
  void ArriveAll(std::size_t* allowance);
  bool MakeRoom(std::size_t bytes, const std::string& keep, Priority priority);
  void Drop(Entry& entry);
  void Worker();
  // Without workers: decodes the queued pictures that are drawn now and at
  // most `aheadJobs` fetched ahead, on the calling thread.
  void DecodeHere(int aheadJobs);
  // With a remote decoder: hands it queued jobs while it has room, and takes
  // the replies that have arrived into `results`.
  void SendRemote();
  void ReceiveRemote();
  static Result Decode(const Job& job, Uint32 format);
  // A result's pixels: in its surface, or held by the remote decoder.
  static bool HasPixels(const Result& result) { return result.picture.surface || result.held.w > 0; }
  static PixelSize SizeOf(const Result& result);
  bool PutRows(SDL_Texture* texture, const Result& result, int y, int rows);
  void Release(Result& result);
  void Abandon(Arriving& arriving);
  static PixelSize Clamp(PixelSize size);

  SDL_Renderer* renderer;
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;  // the renderer's first texture format with alpha
  std::filesystem::path contentDir;
  std::size_t budget;
  bool followCanvas;
  std::unordered_map<std::string, Entry> entries;
  std::vector<Arriving> arriving;  // in the order they arrived
  std::size_t resident = 0;
  std::size_t peak = 0;
  std::uint64_t frame = 1;
  std::uint64_t plan = 0;
  std::uint64_t versions = 0;
  std::size_t planRoom = 0;
  std::size_t freeRoom = 0;  // of planRoom, what no texture holds
  std::size_t planSize = 0;  // pictures the current plan has taken so far
  bool planFull = false;
  bool overBudgetLogged = false;

  std::mutex mutex;  // guards jobs, results, running, stopping
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Job> jobs;
  std::vector<Result> results;
  std::function<void()> decoded;
  int running = 0;
  bool holdAhead = false;
  bool stopping = false;
  std::vector<std::thread> workers;
  std::unique_ptr<RemoteDecoder> remote;
};

}  // namespace sdl
