/*
 * Exercises the cache that decodes pictures, turns them into textures and evicts them to stay
 * within a byte budget. One group of tests drives it through a whole scene of full-screen views,
 * drawn frame by frame; the other calls it directly with small SVGs. A direct test starts each
 * frame with BeginFrame, lets Upload bring in what has been decoded, then asks for pictures with
 * Use, which also requests what is not there yet. Decoders written here replace the real ones
 * where a test must control when a reply arrives or who holds the pixels. Budgets are multiples of
 * a raster's size at four bytes a pixel, so changing a picture's size changes what fits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>

#include "backends/sdl/offscreen.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using sdl_testing::PixelAt;
using sdl_testing::Hex;
using sdl_testing::Rgb;

// 3,686,400 bytes, or 3600 KiB, for one view at four bytes a pixel.
constexpr std::size_t kFullScreen = 720 * 1280 * 4;
constexpr int kViews = 12;
// A budget that none of the small pictures' tests below comes near.
constexpr std::size_t kRoomy = std::size_t{96} << 20;

// Gives each view its own colour, so one pixel tells which view is up. For views 0 to 11 the
// channels stay within 0 to 255, and none of the colours is black, which would look like an empty
// canvas.
Rgb ViewColour(int i) { return {20 * i + 10, 200 - 10 * i, (i % 2) * 255}; }

// Full-screen views side by side under one parent, as the game's rooms are,
// drawn frame by frame as a window draws them.
class TextureTourTest : public testing_support::EngineTest {
 protected:
  // Only V0 starts active. The budget goes straight to the cache, so each test decides how many
  // full-screen rasters can be resident at once.
  void Build(std::size_t budget) {
    std::string views;
    for (int i = 0; i < kViews; ++i) {
      content.Write("art/v" + std::to_string(i) + ".svg", sdl_testing::SolidSvg(720, 1280, Hex(ViewColour(i))));
      views += std::string(i ? "," : "") + R"({"name": "V)" + std::to_string(i) + R"(", "fill": true, "active": )" +
               (i == 0 ? "true" : "false") + R"(, "components": [{"type": "Image", "sprite": "art/v)" +
               std::to_string(i) + R"(.svg"}]})";
    }
    WriteScenes({R"({"name": "tour", "objects": [{"name": "Rooms", "children": [)" + views + "]}]}"});
    ASSERT_TRUE(runtime->Boot(0));
    offscreen = std::make_unique<sdl::OffscreenRenderer>(content.path, 720, 1280, budget);
    scene = offscreen->Scene();
  }
  // Switches all the views, so exactly one is active afterwards and no earlier view is left drawn
  // underneath or on top.
  void Show(int view) {
    for (int i = 0; i < kViews; ++i) runtime->FindPath("/Rooms/V" + std::to_string(i))->SetActive(i == view);
  }
  // Draws frames until nothing drawn is pending; false after a few seconds.
  bool DrawUntilSettled() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      // Draws before looking at the pending count, because that count belongs to the frame just
      // drawn; after a Show it would otherwise still describe the previous view. The budget is
      // checked on every pass, so a brief overshoot fails too.
      scene->Draw(*runtime);
      EXPECT_LE(scene->Textures().ResidentBytes(), scene->Textures().Budget());
      if (scene->PendingPictures() == 0) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      SDL_Delay(2);
    }
  }
  Rgb Centre() { return PixelAt(offscreen->Surface(), 360, 640); }

  std::unique_ptr<sdl::OffscreenRenderer> offscreen;
  // Points into the offscreen renderer, which owns it; valid only after Build and while that
  // renderer lives.
  sdl::SceneRenderer* scene = nullptr;
};

TEST_F(TextureTourTest, TouringMorePicturesThanFitStaysWithinTheBudget) {
  // Three and a half screens: three whole rasters fit and the fourth does not.
  const std::size_t budget = kFullScreen * 7 / 2;
  Build(budget);
  // At most three of the twelve views can be resident when the second round starts, so at least
  // nine must be decoded again after eviction.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kViews; ++i) {
      Show(i);
      ASSERT_TRUE(DrawUntilSettled()) << "view " << i;
      EXPECT_EQ(Centre(), ViewColour(i)) << "view " << i;
    }
  const auto& textures = scene->Textures();
  std::cout << "texture cache peak: " << textures.PeakBytes() / 1024 << " KiB of a " << budget / 1024
            << " KiB budget, touring " << kViews << " pictures of " << kFullScreen / 1024 << " KiB each\n";
  RecordProperty("texture_peak_bytes", std::to_string(textures.PeakBytes()));
  EXPECT_LE(textures.PeakBytes(), budget);
  // The upper bound alone would also pass for a cache that kept almost nothing; a peak of two
  // screens shows it held more than the view being drawn.
  EXPECT_GE(textures.PeakBytes(), 2 * kFullScreen) << "the cache did keep pictures";
}

TEST_F(TextureTourTest, ByDefaultTheBudgetFollowsTheCanvasOnTheOutput) {
  Build(sdl::TextureCache::kFollowCanvas);
  ASSERT_TRUE(DrawUntilSettled());
  EXPECT_EQ(scene->Textures().Budget(), kFullScreen * sdl::TextureCache::kCanvasesKept);
}

TEST_F(TextureTourTest, ANeighbouringViewIsFetchedAheadAndShownInItsFirstFrame) {
  Build(kFullScreen * 6);
  ASSERT_TRUE(DrawUntilSettled());
  // Until the plan is in: V0 and the four nearest views the budget leaves
  // room for. The decode threads finish in any order, so V1 is only sure to
  // be there once all four are.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (scene->Textures().ResidentCount() < 5 && std::chrono::steady_clock::now() < deadline) {
    SDL_Delay(5);
    scene->Draw(*runtime);
  }
  // V0 and four others, although the budget has room for six.
  ASSERT_EQ(scene->Textures().ResidentCount(), 5u);
  Show(1);
  // A single draw with no waiting: V1 can only be complete here if it was already resident before
  // it was shown.
  scene->Draw(*runtime);
  EXPECT_EQ(scene->PendingPictures(), 0);
  EXPECT_EQ(Centre(), ViewColour(1));
  EXPECT_LE(scene->Textures().ResidentCount(), 6u);
}

TEST_F(TextureTourTest, AChangedPictureKeepsThePreviousOneUpUntilItIsDecoded) {
  // Room for the picture on screen, its stand-in and one neighbour: the new
  // picture, five views away, is not fetched ahead.
  Build(kFullScreen * 5 / 2);
  ASSERT_TRUE(DrawUntilSettled());
  // Changes the sprite on the live component, so the same object asks for a picture that is not
  // resident while its old one still is.
  runtime->FindPath("/Rooms/V0")->GetComponent<engine::Image>()->sprite.id = "art/v5.svg";
  scene->Draw(*runtime);
  EXPECT_EQ(scene->PendingPictures(), 1);
  EXPECT_EQ(Centre(), ViewColour(0)) << "no black frame while the new picture decodes";
  ASSERT_TRUE(DrawUntilSettled());
  EXPECT_EQ(Centre(), ViewColour(5));
}

// Decodes everything it is sent as soon as it is sent.
class EagerDecoder final : public sdl::RemoteDecoder {
 public:
  // Frees only replies the cache never collected. Receive empties the list, so surfaces already
  // handed over are not freed again here.
  ~EagerDecoder() override {
    for (auto& r : replies) SDL_FreeSurface(r.picture.surface);
  }
  bool HasRoom() override { return true; }
  // The reply is ready before Send returns, which makes arrival independent of thread timing. It
  // repeats the request's id and ticket, by which the cache can match the two, and leaves the size
  // empty because the surface carries it.
  void Send(const Request& r) override {
    SDL_RWops* rw = SDL_RWFromFile(r.file.c_str(), "rb");
    replies.push_back({r.id, r.ticket, sdl::DecodePicture(rw, r.file.string(), r.size, r.format), {}});
    SDL_RWclose(rw);
  }
  bool Arrived() override { return !replies.empty(); }
  std::vector<Reply> Receive() override { return std::exchange(replies, {}); }

 private:
  std::vector<Reply> replies;
};

// The cache on its own, with small pictures.
class TextureCacheTest : public ::testing::Test {
 protected:
  // A software renderer over a plain surface needs no window. Each SVG rasterises to 100 × 100 × 4
  // = 40,000 bytes, the unit in which the small budgets below are reckoned.
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
      dir.Write(std::string(name) + ".svg", sdl_testing::SolidSvg(100, 100, "#808080"));
  }
  // The renderer goes before the surface it draws into. Caches are locals of the test bodies, so
  // they have already been destroyed by now and never outlive the renderer.
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Plays one complete frame for a single picture. The first Use requests it, Finish completes
  // what was drawn, and the second Use returns the outcome, so the caller does not see the pending
  // state of a first request.
  sdl::Picture Frame(sdl::TextureCache& cache, const std::string& id, sdl::PixelSize size = {100, 100}) {
    cache.BeginFrame();
    cache.Upload();
    cache.Use(id, size);
    cache.Finish();
    return cache.Use(id, size);
  }
  testing_support::TempDir dir;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureCacheTest, TheLeastRecentlyDrawnPictureGoesFirst) {
  // Room for two and a half pictures, 100,000 bytes: a third can only come in when one of the two
  // leaves.
  sdl::TextureCache cache(renderer, dir.path, 100 * 100 * 4 * 5 / 2);
  Frame(cache, "a.svg");
  Frame(cache, "b.svg");
  Frame(cache, "a.svg");
  Frame(cache, "b.svg");  // a was drawn longer ago than b
  Frame(cache, "a.svg");
  cache.BeginFrame();
  cache.Use("a.svg", {100, 100});
  // At this point a was drawn in the frame just begun and b two frames before, so b makes way for
  // c.
  EXPECT_EQ(Frame(cache, "c.svg").state, sdl::PictureState::Ready);
  EXPECT_EQ(cache.ResidentCount(), 2u);
  cache.BeginFrame();
  EXPECT_EQ(cache.Use("a.svg", {100, 100}).state, sdl::PictureState::Ready);
  EXPECT_EQ(cache.Use("b.svg", {100, 100}).state, sdl::PictureState::Pending) << "b was evicted";
}

TEST_F(TextureCacheTest, ABudgetThatFollowsTheCanvasKeepsItsCountOfCanvasesAndShrinksWithIt) {
  constexpr std::size_t kPicture = 100 * 100 * 4;
  // A canvas 100 high and as wide as makes the budget `pictures` of them.
  auto canvasFor = [](int pictures) { return sdl::PixelSize{pictures * 100 / sdl::TextureCache::kCanvasesKept, 100}; };
  sdl::TextureCache cache(renderer, dir.path);
  cache.FitCanvas(canvasFor(5));
  // The expected value is worked out from the canvas width rather than the picture count, since
  // the width comes from an integer division.
  EXPECT_EQ(cache.Budget(), std::size_t(canvasFor(5).w) * 100 * 4 * sdl::TextureCache::kCanvasesKept);
  for (const char* id : {"a.svg", "b.svg", "c.svg", "d.svg", "e.svg"}) Frame(cache, id);
  EXPECT_EQ(cache.ResidentCount(), 5u);
  // Shrinking evicts at once, without waiting for another frame. Going from room for five to room
  // for two drops a, b and c and keeps the last two drawn.
  cache.FitCanvas(canvasFor(2));
  EXPECT_EQ(cache.ResidentCount(), 2u);
  cache.BeginFrame();
  EXPECT_EQ(cache.Use("e.svg", {100, 100}).state, sdl::PictureState::Ready) << "the most recently drawn stay";
  EXPECT_EQ(cache.Use("d.svg", {100, 100}).state, sdl::PictureState::Ready);

  sdl::TextureCache fixed(renderer, dir.path, 3 * kPicture);
  // One such canvas alone would take 4,000,000 bytes, yet the explicit 120,000 must not move.
  fixed.FitCanvas({1000, 1000});
  EXPECT_EQ(fixed.Budget(), 3 * kPicture) << "a budget given stays";
}

// Six pictures of a 100×100 raster, room for four.
TEST_F(TextureCacheTest, FetchingFurtherThanATapEvictsNothingAndAPlanLosesItsEndFirst) {
  const sdl::PixelSize size{100, 100};
  sdl::TextureCache cache(renderer, dir.path, 4 * 100 * 100 * 4, 0, std::make_unique<EagerDecoder>());
  // Draws, plans, then begins another frame and uploads, so pictures requested here are resident
  // when it returns. The result is true only if every Prefetch was accepted; after the first
  // refusal the rest of the plan is not offered.
  auto frame = [&](std::vector<std::string> drawn, std::vector<std::pair<std::string, sdl::TextureCache::Reach>> plan) {
    cache.BeginFrame();
    cache.Upload();
    for (const auto& id : drawn) cache.Use(id, size);
    cache.BeginPrefetch();
    bool planned = true;
    for (const auto& [id, reach] : plan) planned = planned && cache.Prefetch(id, size, reach);
    cache.BeginFrame();
    cache.Upload();
    return planned;
  };
  // Use also counts as drawing and may request what is absent, so the checks at the end ask for
  // the pictures expected to be there before those expected to be gone.
  auto ready = [&](const std::string& id) { return cache.Use(id, size).state == sdl::PictureState::Ready; };
  using Reach = sdl::TextureCache::Reach;
  frame({"a.svg"}, {});
  EXPECT_TRUE(frame({"b.svg"}, {{"c.svg", Reach::Near}, {"d.svg", Reach::Far}})) << "d fits the free room";
  // a from the first frame, b drawn, c and d fetched: the four places are now full.
  EXPECT_EQ(cache.ResidentCount(), 4u);
  EXPECT_FALSE(frame({"b.svg"}, {{"c.svg", Reach::Near}, {"e.svg", Reach::Far}})) << "no free room for e";
  EXPECT_EQ(cache.ResidentCount(), 4u) << "a and d, outside the plan, were not evicted for e";

  // Two pictures drawn that the plan did not foresee: a, outside the plan,
  // goes first, then the plan's far end, d.
  frame({"b.svg"}, {{"c.svg", Reach::Near}, {"d.svg", Reach::Far}});
  cache.BeginFrame();
  // Three pictures are drawn and only b is resident, so e and f need two places. With a and d
  // gone, what remains is b, c, e and f.
  cache.Use("b.svg", size);
  cache.Use("e.svg", size);
  cache.Use("f.svg", size);
  cache.BeginFrame();
  cache.Upload();
  cache.BeginFrame();
  EXPECT_TRUE(ready("e.svg") && ready("f.svg") && ready("b.svg"));
  EXPECT_TRUE(ready("c.svg")) << "near the plan's start";
  EXPECT_FALSE(ready("d.svg"));
  EXPECT_FALSE(ready("a.svg"));
}

TEST_F(TextureCacheTest, AnSvgDrawnLargerIsRasterisedAgainWhileTheOldOneStandsIn) {
  sdl::TextureCache cache(renderer, dir.path);
  EXPECT_EQ(Frame(cache, "a.svg", {100, 100}).size.w, 100);
  cache.BeginFrame();
  // The 100-pixel raster is too small for this draw but is still returned as Ready, so the picture
  // stays on screen; standIn tells the caller that a better one is on its way.
  const auto meanwhile = cache.Use("a.svg", {400, 400});
  EXPECT_EQ(meanwhile.state, sdl::PictureState::Ready);
  EXPECT_EQ(meanwhile.size.w, 100);
  EXPECT_TRUE(meanwhile.standIn);
  cache.Finish();
  EXPECT_FALSE(cache.Use("a.svg", {400, 400}).standIn);
  EXPECT_EQ(cache.Use("a.svg", {400, 400}).size.w, 400);
  EXPECT_EQ(Frame(cache, "a.svg", {200, 200}).size.w, 400) << "a smaller draw reuses the larger raster";
  // 640,000 bytes is the large raster alone. Had the 100×100 one been kept as well, it would be
  // 680,000.
  EXPECT_EQ(cache.ResidentBytes(), 400u * 400 * 4);
}

TEST_F(TextureCacheTest, WithoutThreadsWhatIsDrawnDecodesInTheNextUploadAndOneFetchAheadAFrame) {
  // With zero threads nothing decodes in the background; work happens only inside Upload and
  // Finish, which makes the counts below exact.
  sdl::TextureCache cache(renderer, dir.path, kRoomy, 0);
  cache.BeginFrame();
  EXPECT_EQ(cache.Use("a.svg", {100, 100}).state, sdl::PictureState::Pending);
  cache.BeginPrefetch();
  cache.Prefetch("b.svg", {100, 100});
  cache.Prefetch("c.svg", {100, 100});
  cache.BeginFrame();
  cache.Upload();
  EXPECT_EQ(cache.Use("a.svg", {100, 100}).state, sdl::PictureState::Ready);
  // The first Upload takes a, which was drawn, plus b from the plan; c has to wait for the next
  // one, where the count reaches three.
  EXPECT_EQ(cache.ResidentCount(), 2u) << "the drawn picture and one fetched ahead";
  cache.BeginFrame();
  cache.Upload();
  EXPECT_EQ(cache.ResidentCount(), 3u);

  cache.BeginFrame();
  cache.Use("c.svg", {300, 300});
  cache.Finish();
  EXPECT_EQ(cache.Use("c.svg", {300, 300}).size.w, 300) << "Finish decodes what is drawn, here";
}

TEST_F(TextureCacheTest, PicturesDrawnNowGoUpTogetherThoseNoLongerDrawnInBandsOverFrames) {
  // Each 1100×1100 raster is past the per-frame allowance for pictures not drawn now.
  const sdl::PixelSize big{1100, 1100};
  sdl::TextureCache cache(renderer, dir.path, kRoomy, 0);
  cache.BeginFrame();
  cache.Use("a.svg", big);
  cache.Use("b.svg", big);
  cache.BeginFrame();
  cache.Upload();
  // Together they are 9,680,000 bytes, yet a single Upload takes both: the per-frame allowance
  // does not hold back what the last frame drew.
  EXPECT_EQ(cache.ResidentCount(), 2u) << "both drawn in the last frame";

  // Empties the cache so the same two pictures start over, this time without being drawn in the
  // following frame.
  cache.Clear();
  cache.BeginFrame();
  cache.Use("a.svg", big);
  cache.Use("b.svg", big);
  cache.BeginFrame();  // a frame that draws other things (the next scene)
  std::size_t frames = 0;
  // Counts the uploads needed until both are resident. The limit of ten keeps a stalled upload
  // from looping for ever.
  for (; cache.ResidentCount() < 2 && frames < 10; ++frames) {
    cache.BeginFrame();
    cache.Upload();
  }
  const std::size_t bytes = 2 * static_cast<std::size_t>(big.w) * big.h * 4;
  // Total bytes divided by the allowance, rounded up, since a last partial band still costs a
  // frame.
  EXPECT_EQ(frames, (bytes + sdl::TextureCache::kSpreadUploadPerFrame - 1) / sdl::TextureCache::kSpreadUploadPerFrame)
      << "drawn before, not now: the allowance a frame";
  EXPECT_EQ(cache.ResidentBytes(), bytes);
}

// A decoder elsewhere that answers only when the test says: one request in
// flight at a time, decoded from the file (or failed) on Answer.
class HeldDecoder final : public sdl::RemoteDecoder {
 public:
  // Lives in the test while the cache owns the decoder, so the test can read what was sent and
  // supply answers. It must be declared before the cache and outlive it.
  struct State {
    std::vector<Request> sent;
    std::vector<Reply> replies;
  };
  explicit HeldDecoder(State& state) : state(state) {}
  // True when no request is unanswered. After one Send it compares 1 with 0 + 0 and refuses; once
  // answered, 1 with 1 + 0; once received, 1 with 0 + 1. Counting both terms keeps the sum right
  // while a reply waits.
  bool HasRoom() override { return state.sent.size() == state.replies.size() + answered; }
  void Send(const Request& request) override { state.sent.push_back(request); }
  bool Arrived() override { return !state.replies.empty(); }
  std::vector<Reply> Receive() override {
    // Has to run before the exchange below empties the list, or the count would stay at zero and
    // HasRoom would refuse for good.
    answered += state.replies.size();
    return std::exchange(state.replies, {});
  }
  // Answers the latest request, which is the outstanding one as long as only one is in flight.
  // Something must have been sent first. A failure carries an error text and no surface.
  static void Answer(State& state, bool fail) {
    const Request& r = state.sent.back();
    sdl::DecodedPicture picture;
    if (fail) {
      picture.error = "cannot decode " + r.file.string();
    } else {
      SDL_RWops* rw = SDL_RWFromFile(r.file.c_str(), "rb");
      picture = sdl::DecodePicture(rw, r.file.string(), r.size, r.format);
      SDL_RWclose(rw);
    }
    state.replies.push_back({r.id, r.ticket, picture, {}});
  }

 private:
  State& state;
  std::size_t answered = 0;
};

TEST_F(TextureCacheTest, DecodedElsewhereAPictureIsSentOneAtATimeAndDrawnOnceItsReplyIsUploaded) {
  HeldDecoder::State decoder;
  sdl::TextureCache cache(renderer, dir.path, kRoomy, 3,
                          std::make_unique<HeldDecoder>(decoder));
  cache.BeginFrame();
  cache.BeginPrefetch();
  // Goes out at once because nothing is in flight yet, so even a picture fetched ahead is first
  // here. The two drawn after it find the decoder busy and queue up.
  cache.Prefetch("b.svg", {100, 100});
  EXPECT_EQ(cache.Use("a.svg", {200, 200}).state, sdl::PictureState::Pending);
  cache.Use("c.svg", {100, 100});
  ASSERT_EQ(decoder.sent.size(), 1u) << "one in flight; the others wait in the cache's queue";
  EXPECT_EQ(decoder.sent[0].id, "b.svg");
  EXPECT_EQ(decoder.sent[0].format, SDL_PIXELFORMAT_ARGB8888) << "the renderer's texture format";

  HeldDecoder::Answer(decoder, false);
  EXPECT_TRUE(cache.HasResults());
  cache.Finish();  // takes what has arrived; it cannot wait for the rest
  EXPECT_EQ(cache.ResidentCount(), 1u);
  // Collecting the reply for b freed the decoder, and the cache sent the next request by itself.
  ASSERT_EQ(decoder.sent.size(), 2u);
  EXPECT_EQ(decoder.sent[1].id, "a.svg") << "what is drawn goes before what is fetched ahead";
  EXPECT_EQ(decoder.sent[1].size.w, 200);

  HeldDecoder::Answer(decoder, false);
  cache.BeginFrame();
  cache.Upload();
  const sdl::Picture a = cache.Use("a.svg", {200, 200});
  EXPECT_EQ(a.state, sdl::PictureState::Ready);
  EXPECT_EQ(a.size.w, 200);
  EXPECT_TRUE(a.opaque);

  // Uploading a made room for c, the last in the queue, and this is the request that is made to
  // fail.
  ASSERT_EQ(decoder.sent.size(), 3u);
  HeldDecoder::Answer(decoder, true);
  cache.BeginFrame();
  cache.Upload();
  EXPECT_EQ(cache.Use("c.svg", {100, 100}).state, sdl::PictureState::Missing) << "a failed decode is drawn as missing";
  cache.BeginFrame();
  cache.Upload();
  cache.Use("c.svg", {100, 100});
  EXPECT_EQ(decoder.sent.size(), 3u) << "and not asked for again";
}

// Keeps each decoded picture's pixels until the cache makes its texture or
// lets it go, as the browser's decoder workers do.
class HoldingDecoder final : public sdl::RemoteDecoder {
 public:
  // Pixels are keyed by ticket as well as id, so two requests for the same picture can be held
  // side by side. The row counts are per id only and add up over all its uploads.
  struct State {
    std::map<std::pair<std::string, std::uint64_t>, SDL_Surface*> held;  // by picture and ticket
    std::map<std::string, int> rows;  // uploaded, by picture
    int whole = 0;                    // let go once all their rows were in a texture
  };
  explicit HoldingDecoder(State& state) : state(state) {}
  bool HasRoom() override { return true; }
  void Send(const Request& r) override {
    SDL_RWops* rw = SDL_RWFromFile(r.file.c_str(), "rb");
    sdl::DecodedPicture picture = sdl::DecodePicture(rw, r.file.string(), r.size, r.format);
    SDL_RWclose(rw);
    const sdl::PixelSize size{picture.surface->w, picture.surface->h};
    // Takes the surface out of the picture, so the reply carries only a size and the cache has to
    // fetch the pixels through UploadRows. The size is read first, while the surface is still in
    // the picture.
    state.held[{r.id, r.ticket}] = std::exchange(picture.surface, nullptr);
    replies.push_back({r.id, r.ticket, picture, size});
  }
  bool Arrived() override { return !replies.empty(); }
  std::vector<Reply> Receive() override { return std::exchange(replies, {}); }
  // Copies the rows from y to y + rows into the same place in the texture, starting y pitches into
  // the held pixels. It works only while the picture is held: after Discard the lookup throws.
  bool UploadRows(SDL_Texture* texture, const Reply& reply, int y, int rows) override {
    const SDL_Surface* pixels = state.held.at({reply.id, reply.ticket});
    const SDL_Rect band{0, y, pixels->w, rows};
    state.rows[reply.id] += rows;
    return SDL_UpdateTexture(texture, &band, static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch, pixels->pitch) == 0;
  }
  void Discard(Reply& reply) override {
    auto it = state.held.find({reply.id, reply.ticket});
    // A picture already let go, or never held, is ignored, so a repeated call cannot free a
    // surface twice.
    if (it == state.held.end()) return;
    // Adds one when the uploaded rows equal the picture's height, and nothing for a picture
    // dropped halfway. It reads the height, so it must come before the free.
    state.whole += state.rows[reply.id] == it->second->h;
    SDL_FreeSurface(it->second);
    state.held.erase(it);
  }

 private:
  State& state;
  std::vector<Reply> replies;
};

TEST_F(TextureCacheTest, HeldPixelsGoUpInBandsAreDrawnOnlyWholeAndAreAlwaysLetGo) {
  HoldingDecoder::State decoder;
  // Whole rows of a 1100-wide picture, 4400 bytes each, that fit in one frame's allowance.
  const int bandRows = static_cast<int>(sdl::TextureCache::kSpreadUploadPerFrame / (1100 * 4));
  auto uploadedBytes = [&] {
    return (std::size_t(decoder.rows["a.svg"]) + decoder.rows["b.svg"]) * 1100 * 4 + std::size_t(decoder.rows["c.svg"]) * 100 * 4;
  };
  {
    // The inner scope destroys the cache before the final checks, so whatever it still held must
    // have been discarded by then.
    sdl::TextureCache cache(renderer, dir.path, kRoomy, 0, std::make_unique<HoldingDecoder>(decoder));
    // A large picture and a small one drawn every frame, with another large
    // one that is only partly up when the cache closes.
    int frames = 0;
    for (; frames < 10; ++frames) {
      cache.BeginFrame();
      const std::size_t before = uploadedBytes();
      cache.Upload();
      EXPECT_LE(uploadedBytes() - before, sdl::TextureCache::kSpreadUploadPerFrame) << "frame " << frames;
      const sdl::Picture a = cache.Use("a.svg", {1100, 1100});
      cache.Use("c.svg", {100, 100});
      // Requested once, a frame later than a, so it is still incomplete when a finishes and the
      // loop ends.
      if (frames == 1) cache.Use("b.svg", {1100, 1100});
      EXPECT_EQ(a.state == sdl::PictureState::Ready, decoder.rows["a.svg"] == 1100)
          << "frame " << frames << ": drawn only once whole";
      if (a.state == sdl::PictureState::Ready) break;
    }
    // Frame 0 has nothing to upload, as its requests come after its Upload. From then on it takes
    // 1100 rows divided by the band height, rounded up; with bands of 400 rows that would be 3.
    EXPECT_EQ(frames, (1100 + bandRows - 1) / bandRows);
    EXPECT_EQ(cache.Use("c.svg", {100, 100}).state, sdl::PictureState::Ready);
    EXPECT_GT(decoder.rows["b.svg"], 0);
    EXPECT_LT(decoder.rows["b.svg"], 1100);
  }
  EXPECT_TRUE(decoder.held.empty()) << "every held picture went into a texture or was let go";
  // b was let go with only part of its rows uploaded, so it does not count.
  EXPECT_EQ(decoder.whole, 2) << "a and c";
}

}  // namespace
