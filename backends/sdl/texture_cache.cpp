/*
 * Turns picture files into SDL textures and decides which of them stay in memory. A request queues
 * a job with a ticket; a decode thread, the remote decoder or the main thread makes a result of
 * it, and Upload or Finish admits that result if its ticket is still the entry's latest. Entries,
 * textures and byte counts belong to the main thread, while jobs and results cross threads under
 * the mutex. In a frame, BeginFrame comes first, then Use, then BeginPrefetch and Prefetch,
 * because a plan counts what the frame has already drawn.
 */
#include "backends/sdl/texture_cache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "backends/sdl/content_path.h"
#include "engine/core/log.h"

namespace sdl {
namespace {

// Four bytes a pixel, widened before multiplying so that large sides do not overflow int: 720×1280
// comes to 3,686,400 bytes.
std::size_t BytesOf(PixelSize size) { return static_cast<std::size_t>(size.w) * static_cast<std::size_t>(size.h) * 4; }

// A picture drawn this much larger than it was rasterised is rasterised again.
bool Grown(PixelSize drawn, PixelSize rasterised) {
  // The extra pixel keeps small pictures from being redone over rounding: a raster 100 wide is
  // redone at 117 but not at 115, one 4 wide at 6 but not at 5.
  return drawn.w > rasterised.w * 1.15f + 1 || drawn.h > rasterised.h * 1.15f + 1;
}

// Looks at the first 4096 bytes only: a PNG needs its first 24, an SVG its whole opening root tag.
// A file that offers neither there gives {0, 0}.
PixelSize ReadAuthoredSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.size() >= 24 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && head.compare(12, 4, "IHDR") == 0) {
    auto be32 = [&](std::size_t at) {
      int v = 0;
      // The unsigned cast stops a byte above 127 from filling the higher bits; the bytes 00 00 02
      // D0 give 720.
      for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
      return v;
    };
    return {be32(16), be32(20)};
  }
  const auto open = head.find("<svg");
  const auto close = open == std::string::npos ? std::string::npos : head.find('>', open);
  if (close == std::string::npos) return {};
  const std::string tag = head.substr(open, close - open);
  // The value of an attribute of the root element; a name preceded by
  // whitespace, so that "stroke-width" is not "width".
  auto attribute = [&](const std::string& name) -> std::string {
    for (auto at = tag.find(name + "="); at != std::string::npos; at = tag.find(name + "=", at + 1)) {
      if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
      const auto quote = at + name.size() + 1;
      if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) continue;
      const auto end = tag.find(tag[quote], quote + 1);
      if (end != std::string::npos) return tag.substr(quote + 1, end - quote - 1);
    }
    return {};
  };
  // A length in pixels: a plain number or one in "px".
  auto pixels = [](const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    const std::string unit = end ? std::string(end) : std::string();
    // "12.6px" gives 13, while "100%" leaves "%" as its unit and gives 0, which sends the caller
    // on to the viewBox.
    return (unit.empty() || unit == "px") && v > 0 ? static_cast<int>(std::lround(v)) : 0;
  };
  PixelSize size{pixels(attribute("width")), pixels(attribute("height"))};
  if (size.w > 0 && size.h > 0) return size;
  std::istringstream box(attribute("viewBox"));
  double x = 0, y = 0, w = 0, h = 0;
  if (box >> x >> y >> w >> h && w > 0 && h > 0) return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
  return {};
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path contentDir, std::size_t budgetBytes,
                           int decodeThreads, std::unique_ptr<RemoteDecoder> remoteDecoder)
    : renderer(renderer),
      contentDir(std::move(contentDir)),
      // Until the canvas is known: as at 720×1280.
      budget(budgetBytes == kFollowCanvas ? BytesOf({720, 1280}) * kCanvasesKept : budgetBytes),
      followCanvas(budgetBytes == kFollowCanvas),
      remote(std::move(remoteDecoder)) {
  SDL_RendererInfo info{};
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) && !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i])) {
        // The first format that fits wins; without one, the member's default stays.
        format = info.texture_formats[i];
        break;
      }
  // The format is settled before the threads start, since they read it without the lock.
  if (!remote)
    for (int i = 0; i < decodeThreads; ++i) workers.emplace_back([this] { Worker(); });
}

TextureCache::~TextureCache() {
  {
    // Set under the lock, or a worker that has just found nothing to do could miss the wake-up and
    // the join would hang. The results are released after the joins because a worker may still add
    // one until then.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (auto& w : workers) w.join();
  for (auto& r : results) Release(r);
  Clear();
}

void TextureCache::BeginFrame() { ++frame; }

void TextureCache::FitCanvas(PixelSize canvas) {
  if (!followCanvas || canvas.w <= 0 || canvas.h <= 0) return;
  const std::size_t fitted = BytesOf(canvas) * kCanvasesKept;
  if (fitted == budget) return;
  budget = fitted;
  // Asking for no bytes evicts until the textures fit the new budget, sparing those drawn in this
  // frame or the last.
  MakeRoom(0, {}, Priority::Needed);
}

SDL_Texture* TextureCache::BlankPicture() const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

PixelSize TextureCache::Clamp(PixelSize size) {
  const int longest = std::max(size.w, size.h);
  if (longest > kMaxSide) {
    // Both sides shrink by one factor: 8192×2048 becomes 4096×1024. The floor of 1 below keeps a
    // thin picture such as 8192×1 from losing a side.
    const double k = static_cast<double>(kMaxSide) / longest;
    size = {static_cast<int>(size.w * k), static_cast<int>(size.h * k)};
  }
  return {std::max(1, size.w), std::max(1, size.h)};
}

Picture TextureCache::Use(const std::string& id, PixelSize drawn) {
  Entry& e = entries[id];
  e.lastUse = frame;
  if (e.missing) return {PictureState::Missing, nullptr, {}};
  if (e.texture) {
    // An entry has one decode under way at a time, so a picture that grows meanwhile is asked for
    // again only after that decode has ended.
    if (e.scalable && !e.decoding && Grown(drawn, e.requested)) Queue(e, id, drawn, Priority::Needed);
    return {PictureState::Ready, e.texture, e.size, e.opaque, e.version,
            e.scalable && e.decoding && Grown(drawn, e.size)};
  }
  if (!e.decoding) Queue(e, id, drawn, Priority::Needed);
  else if (e.priority == Priority::Ahead) Promote(id);
  // Queue may just have found that the id names no file, so the flag is read again.
  return {e.missing ? PictureState::Missing : PictureState::Pending, nullptr, {}};
}

void TextureCache::BeginPrefetch() {
  ++plan;
  planFull = false;
  planSize = 0;
  // What this frame draws counts as it will be once decoded, or a plan made
  // while the frame's own pictures are still coming would overfill the
  // budget, and whichever decode finished first would keep its place.
  std::size_t drawnBytes = 0;
  for (const auto& [id, e] : entries)
    if (e.lastUse == frame) drawnBytes += std::max(e.bytes, e.decoding ? BytesOf(e.requested) : 0);
  // The sizes are unsigned, hence the comparison before each subtraction. With a budget of 70 MB,
  // 10 MB drawn now and 50 MB in other textures, the plan may take 60 MB, but only 10 MB of that
  // without evicting.
  planRoom = budget > drawnBytes ? budget - drawnBytes : 0;
  std::size_t held = resident;
  for (const auto& [id, e] : entries)
    if (e.lastUse == frame && !e.texture && e.decoding) held += BytesOf(e.requested);
  freeRoom = std::min(planRoom, budget > held ? budget - held : 0);
  std::vector<std::string> dropped;
  {
    std::lock_guard lock(mutex);
    auto ahead = std::stable_partition(jobs.begin(), jobs.end(), [](const Job& j) { return j.priority == Priority::Needed; });
    for (auto it = ahead; it != jobs.end(); ++it) dropped.push_back(it->id);
    jobs.erase(ahead, jobs.end());
  }
  // Clearing the mark lets Use or Prefetch queue the picture again. Jobs already taken off the
  // queue keep theirs and still deliver.
  for (const auto& id : dropped) entries[id].decoding = false;
}

bool TextureCache::Prefetch(const std::string& id, PixelSize drawn, Reach reach) {
  if (planFull) return false;
  auto [it, fresh] = entries.try_emplace(id);
  Entry& e = it->second;
  if (e.missing || e.plan == plan) return true;
  if (e.lastUse == frame) {  // already counted among this frame's pictures, decoded or not
    e.plan = plan;
    e.planRank = planSize++;
    e.planFar = reach == Reach::Far;
    return true;
  }
  const std::size_t cost = e.texture ? e.bytes : BytesOf(Clamp(drawn));
  // A resident picture takes no free room: it holds its own.
  const std::size_t freeCost = e.texture || e.decoding ? 0 : cost;
  // One refusal closes the plan even to smaller pictures that come later, so that they cannot
  // overtake one needed sooner.
  if (cost > planRoom || (reach == Reach::Far && freeCost > freeRoom)) {
    planFull = true;
    // An entry made by this very call goes again, so a refused picture leaves nothing in the map.
    if (fresh) entries.erase(it);
    return false;
  }
  planRoom -= cost;
  freeRoom -= std::min(freeRoom, freeCost);
  e.plan = plan;
  e.planRank = planSize++;
  e.planFar = reach == Reach::Far;
  if (!e.texture && !e.decoding) Queue(e, id, drawn, Priority::Ahead);
  return true;
}

PixelSize TextureCache::AuthoredSize(const std::string& id) {
  Entry& e = entries[id];
  if (!e.authoredRead) {
    e.authoredRead = true;
    if (const auto file = ContentFile(contentDir, id)) e.authored = ReadAuthoredSize(*file);
  }
  return e.authored;
}

void TextureCache::Queue(Entry& e, const std::string& id, PixelSize size, Priority priority) {
  const auto file = ContentFile(contentDir, id);
  if (!file) {
    e.missing = true;
    engine::LogWarning("picture \"", id, "\" names no file inside the content folder; drawing a placeholder");
    return;
  }
  e.decoding = true;
  e.priority = priority;
  // Raising the ticket makes the result of an earlier job for this picture stale.
  e.ticket += 1;
  e.requested = Clamp(size);
  // The job copies what a decode needs, so workers never touch the entries.
  Job job{id, *file, e.requested, priority, e.ticket};
  {
    std::lock_guard lock(mutex);
    if (priority == Priority::Ahead) {
      jobs.push_back(std::move(job));
    } else {
      // Needed jobs stay ahead of fetch-ahead ones, in the order asked. Worker, Finish and
      // DecodeHere judge the queue by its front job alone and rely on this.
      auto firstAhead = std::find_if(jobs.begin(), jobs.end(), [](const Job& j) { return j.priority == Priority::Ahead; });
      jobs.insert(firstAhead, std::move(job));
    }
  }
  wake.notify_one();
  if (remote) SendRemote();
}

void TextureCache::Promote(const std::string& id) {
  // The entry changes even if the job has already started, so that Admit still treats its result
  // as needed.
  entries[id].priority = Priority::Needed;
  std::lock_guard lock(mutex);
  auto it = std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.id == id; });
  if (it == jobs.end()) return;  // a worker has it already
  Job job = std::move(*it);
  jobs.erase(it);
  job.priority = Priority::Needed;
  auto firstAhead = std::find_if(jobs.begin(), jobs.end(), [](const Job& j) { return j.priority == Priority::Ahead; });
  jobs.insert(firstAhead, std::move(job));
}

void TextureCache::Upload() {
  if (remote) ReceiveRemote();
  else if (workers.empty()) DecodeHere(1);
  std::vector<Result> ready;
  {
    std::lock_guard lock(mutex);
    ready.swap(results);
  }
  // What is on its way up already goes first.
  std::size_t allowance = kSpreadUploadPerFrame;
  ArriveAll(&allowance);
  std::vector<Result> later;
  for (auto& r : ready) {
    // Only what the player sees now goes up at once. A picture drawn before
    // but not now (the loading screen's, arriving after the next scene has
    // replaced it) can wait like a fetched-ahead one. Decoded elsewhere, a
    // scene's pictures come a few frames after its first one anyway, and
    // several full-screen ones arriving together would stall one frame: they
    // are spread as well.
    auto it = entries.find(r.id);
    // In frame 10, a picture last drawn in frame 9 goes up at once on the desktop, one last drawn
    // in frame 8 is spread.
    const bool spread = remote || (it != entries.end() && it->second.lastUse + 1 < frame);
    // A picture for which not even one row is left in the allowance waits without a texture and so
    // takes no budget yet. A failed result passes, having nothing to upload.
    if (spread && HasPixels(r) && allowance < BytesOf({SizeOf(r).w, 1})) {
      later.push_back(std::move(r));
      continue;
    }
    Admit(r, spread ? &allowance : nullptr);
  }
  if (later.empty()) return;
  std::lock_guard lock(mutex);
  // They go back in front, because workers may have added newer results since the swap.
  results.insert(results.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

void TextureCache::ArriveAll(std::size_t* allowance) {
  std::erase_if(arriving, [&](Arriving& a) { return Arrive(a, allowance); });
}

bool TextureCache::HasResults() {
  std::lock_guard lock(mutex);
  if (!arriving.empty()) return true;
  if (remote) return !results.empty() || remote->Arrived();
  // Without workers the queued decodes are done in Upload: work for the next frame too.
  return !results.empty() || (workers.empty() && !jobs.empty());
}

void TextureCache::OnDecoded(std::function<void()> callback) {
  std::lock_guard lock(mutex);
  decoded = std::move(callback);
}

void TextureCache::Finish() {
  if (remote) {
    ReceiveRemote();
    std::vector<Result> ready;
    ready.swap(results);
    ArriveAll(nullptr);
    for (auto& r : ready) Admit(r, nullptr);
    return;
  }
  if (workers.empty()) DecodeHere(0);
  {
    // Workers leave fetch-ahead jobs alone meanwhile, so waiting ends as soon
    // as what is drawn has been decoded.
    std::unique_lock lock(mutex);
    holdAhead = true;
    // A decode in progress has left the queue and may be of a drawn picture, so the running count
    // must reach zero too.
    idle.wait(lock, [&] { return (jobs.empty() || jobs.front().priority == Priority::Ahead) && running == 0; });
    holdAhead = false;
  }
  // Workers that slept through the hold have to be woken here, as no new job may come along to do
  // it.
  wake.notify_all();
  std::vector<Result> ready;
  {
    std::lock_guard lock(mutex);
    ready.swap(results);
  }
  ArriveAll(nullptr);
  for (auto& r : ready) Admit(r, nullptr);
}

void TextureCache::Admit(Result& r, std::size_t* allowance) {
  auto it = entries.find(r.id);
  // A stale result must not change the entry, whose newer job may still be on its way; only its
  // pixels are let go.
  if (it == entries.end() || it->second.ticket != r.ticket) {
    Release(r);
    return;
  }
  Entry& e = it->second;
  if (!HasPixels(r)) {
    e.decoding = false;
    e.missing = true;
    engine::LogWarning("picture \"", r.id, "\": ", r.picture.error, "; drawing a placeholder");
    return;
  }
  const PixelSize size = SizeOf(r);
  const std::size_t bytes = BytesOf(size);
  // Drawn in this frame or the last one: the player is looking at it. The
  // texture it replaces stays up until it is whole.
  const Priority priority = e.lastUse + 1 >= frame ? Priority::Needed : e.priority;
  const bool far = priority == Priority::Ahead && e.plan == plan && e.planFar;
  // A Far picture has to fit as things stand, the others may evict. Without room, a fetched-ahead
  // picture is dropped and closes the plan, while a needed one goes in over the budget.
  if (far ? resident + bytes > budget : !MakeRoom(bytes, r.id, priority)) {
    if (priority == Priority::Ahead) {
      e.decoding = false;
      Release(r);
      planFull = true;
      return;
    }
    if (!overBudgetLogged) {
      engine::LogWarning("the pictures of one frame need more than the texture budget of ", budget >> 20, " MiB");
      overBudgetLogged = true;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, size.w, size.h);
  if (!texture) {
    e.decoding = false;
    e.missing = true;
    engine::LogWarning("picture \"", r.id, "\": no texture (", SDL_GetError(), "); drawing a placeholder");
    Release(r);
    return;
  }
  // Counted from the moment the texture exists, even while it is still filling and the raster it
  // replaces is also held. Drop or Abandon takes the bytes off again.
  resident += bytes;
  peak = std::max(peak, resident);
  Arriving a{std::move(r), texture, 0, bytes};
  if (!Arrive(a, allowance)) arriving.push_back(std::move(a));
}

bool TextureCache::Arrive(Arriving& a, std::size_t* allowance) {
  auto it = entries.find(a.result.id);
  if (it == entries.end() || it->second.ticket != a.result.ticket) {
    Abandon(a);
    return true;
  }
  Entry& e = it->second;
  const PixelSize size = SizeOf(a.result);
  int rows = size.h - a.rows;
  if (allowance) {
    // Whole rows only: at 1170 pixels wide a row is 4680 bytes, so 2 MiB allows 448 rows, and 1560
    // rows take four frames (three of 448, then 216).
    rows = std::min<std::size_t>(rows, *allowance / BytesOf({size.w, 1}));
    *allowance -= BytesOf({size.w, rows});
  }
  if (rows > 0 && !PutRows(a.texture, a.result, a.rows, rows)) {
    e.decoding = false;
    e.missing = true;
    engine::LogWarning("picture \"", a.result.id, "\": no texture (", SDL_GetError(), "); drawing a placeholder");
    Abandon(a);
    return true;
  }
  a.rows += rows;
  if (a.rows < size.h) return false;
  SDL_SetTextureBlendMode(a.texture, SDL_BLENDMODE_BLEND);
  // Drop also resets the entry's size and bytes, so it has to come before the new values are set.
  Drop(e);
  e.decoding = false;
  e.scalable = a.result.picture.scalable;
  e.opaque = a.result.picture.opaque;
  e.texture = std::exchange(a.texture, nullptr);
  e.version = ++versions;
  e.size = size;
  e.bytes = a.bytes;
  Release(a.result);
  return true;
}

void TextureCache::Abandon(Arriving& a) {
  SDL_DestroyTexture(std::exchange(a.texture, nullptr));
  resident -= a.bytes;
  Release(a.result);
}

// Evicts one texture a round until the bytes fit. False means that no candidate is left, though
// some textures may already have gone by then.
bool TextureCache::MakeRoom(std::size_t bytes, const std::string& keep, Priority priority) {
  while (resident + bytes > budget) {
    Entry* victim = nullptr;
    for (auto& [id, e] : entries) {
      if (!e.texture || id == keep || e.lastUse + 1 >= frame) continue;
      const bool planned = e.plan == plan;
      if (priority == Priority::Ahead && planned) continue;
      // Outside the current plan first, the least recently drawn first; then
      // the plan's from its end.
      auto order = [&](const Entry& x) {
        // The complement turns the plan's order round: rank 0 becomes the largest value and goes
        // last. The leading 1 puts planned pictures after the others.
        return x.plan == plan ? std::pair<int, std::uint64_t>(1, ~std::uint64_t{x.planRank}) : std::pair<int, std::uint64_t>(0, x.lastUse);
      };
      if (!victim || order(e) < order(*victim)) victim = &e;
    }
    if (!victim) return false;
    Drop(*victim);
  }
  return true;
}

// Only the texture goes. The entry keeps its flags and ticket, so the next Use queues a decode
// unless one is under way.
void TextureCache::Drop(Entry& e) {
  if (!e.texture) return;
  SDL_DestroyTexture(e.texture);
  resident -= e.bytes;
  e.texture = nullptr;
  e.bytes = 0;
  e.size = {};
}

void TextureCache::Clear() {
  for (auto& a : arriving) {
    // With the mark cleared, a half-filled picture can be asked for again. Queued jobs and waiting
    // results are left alone and can still become textures.
    if (auto it = entries.find(a.result.id); it != entries.end() && it->second.ticket == a.result.ticket)
      it->second.decoding = false;
    Abandon(a);
  }
  arriving.clear();
  for (auto& [id, e] : entries) Drop(e);
}

std::size_t TextureCache::ResidentCount() const {
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const auto& kv) { return kv.second.texture != nullptr; }));
}

void TextureCache::Worker() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return stopping || (!jobs.empty() && (!holdAhead || jobs.front().priority == Priority::Needed)); });
      if (stopping) return;
      job = std::move(jobs.front());
      jobs.pop_front();
      // Counted under the same lock that takes the job, so Finish cannot see an empty queue and
      // nobody running while a decode is still out.
      ++running;
    }
    Result result = Decode(job, format);
    std::function<void()> report;
    {
      std::lock_guard lock(mutex);
      results.push_back(std::move(result));
      --running;
      // Copied under the lock but called outside it, so the callback may itself call HasResults,
      // which takes the same mutex.
      report = decoded;
    }
    idle.notify_all();
    if (report) report();
  }
}

void TextureCache::DecodeHere(int aheadJobs) {
  // Single-threaded: no lock is contended, but the queue keeps one shape for both modes.
  for (;;) {
    Job job;
    {
      std::lock_guard lock(mutex);
      if (jobs.empty()) return;
      // With aheadJobs at 1, the first fetch-ahead job passes and the second ends the loop; with
      // 0, the first one does. Needed jobs do not count.
      if (jobs.front().priority == Priority::Ahead && aheadJobs-- <= 0) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    Result result = Decode(job, format);
    std::lock_guard lock(mutex);
    results.push_back(std::move(result));
  }
}

void TextureCache::SendRemote() {
  // Replies come back in any order; a job's ticket tells a stale reply from the latest.
  std::lock_guard lock(mutex);
  // What the decoder has no room for stays queued until the next call, which ReceiveRemote makes
  // after taking replies.
  while (!jobs.empty() && remote->HasRoom()) {
    Job job = std::move(jobs.front());
    jobs.pop_front();
    std::error_code ec;
    // A missing file becomes a failed result, so Admit marks the entry just as it does after a
    // failed decode.
    if (std::filesystem::is_regular_file(job.file, ec)) remote->Send({job.id, job.ticket, job.file, job.size, format});
    else results.push_back({std::move(job.id), job.ticket, {.error = "no file " + job.file.string()}, {}});
  }
}

void TextureCache::ReceiveRemote() {
  std::vector<RemoteDecoder::Reply> replies = remote->Receive();
  {
    std::lock_guard lock(mutex);
    results.insert(results.end(), std::make_move_iterator(replies.begin()), std::make_move_iterator(replies.end()));
  }
  SendRemote();
}

PixelSize TextureCache::SizeOf(const Result& r) {
  return r.picture.surface ? PixelSize{r.picture.surface->w, r.picture.surface->h} : r.held;
}

bool TextureCache::PutRows(SDL_Texture* texture, const Result& r, int y, int rows) {
  if (const SDL_Surface* s = r.picture.surface) {
    const SDL_Rect band{0, y, s->w, rows};
    // Rows are stepped by the pitch, which can be wider than the pixels of a row.
    return SDL_UpdateTexture(texture, &band, static_cast<const Uint8*>(s->pixels) + std::size_t(y) * s->pitch, s->pitch) == 0;
  }
  return remote && remote->UploadRows(texture, r, y, rows);
}

void TextureCache::Release(Result& r) {
  // The surface pointer is nulled as it is freed, so releasing the result again does not free it
  // twice.
  SDL_FreeSurface(std::exchange(r.picture.surface, nullptr));
  if (r.held.w > 0 && remote) remote->Discard(r);
}

TextureCache::Result TextureCache::Decode(const Job& job, Uint32 format) {
  std::error_code ec;
  // A failure carries neither a surface nor a held size, which is how HasPixels tells Admit to log
  // the error and give the picture up.
  if (!std::filesystem::is_regular_file(job.file, ec)) return {job.id, job.ticket, {.error = "no file " + job.file.string()}, {}};
  SDL_RWops* rw = SDL_RWFromFile(job.file.c_str(), "rb");
  if (!rw) return {job.id, job.ticket, {.error = SDL_GetError()}, {}};
  DecodedPicture picture = DecodePicture(rw, job.file.string(), job.size, format);
  SDL_RWclose(rw);
  return {job.id, job.ticket, std::move(picture), {}};
}

}  // namespace sdl
