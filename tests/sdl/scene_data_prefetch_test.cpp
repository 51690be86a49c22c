#include <gtest/gtest.h>

#include <chrono>

#include "backends/sdl/offscreen.h"
#include "backends/sdl/scene_manifest.h"
#include "tests/sdl/sdl_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using sdl_testing::PixelAt;
using sdl_testing::Hex;
using sdl_testing::Rgb;

TEST(SceneManifestTest, NamesThePicturesAndObjectsInEachObjectsComponentsThroughIncludes) {
  testing_support::TempDir content;
  // Includes resolve from the folder of the including file: "area/more.json" named in
  // scenes/main.json is scenes/area/more.json. The absent include must not stop the rest from
  // being read.
  content.Write("scenes/main.json", R"({"name": "main", "objects": [
    {"name": "Rooms", "children": [
      {"name": "V1", "components": [
        {"type": "Room", "leftRoom": "/Rooms/V2"},
        {"type": "Manager", "frames": [{"AnimeSprite": "art/anim/a.svg", "Sound": "talk"}], "note": "a.svg is art"},
        {"type": "Image", "sprite": "art/v1.PNG"}],
       "children": [{"name": "Spot", "components": [{"type": "Zoom", "to": "/Rooms/V2"}]}]},
      {"include": "area/more.json"},
      {"include": "area/absent.json"}]}]})");
  content.Write("scenes/area/more.json", R"([{"name": "V2", "components": [{"type": "Image", "sprite": "art/v2.svg"}]}])");

  const auto manifest = sdl::SceneManifest::Read(content.path, "scenes/main.json");
  const auto* v1 = manifest.Find("/Rooms/V1");
  ASSERT_NE(v1, nullptr);
  // The search goes into nested lists, keeps the order of the data and ignores the case of the
  // extension, so the frame comes first and v1.PNG counts.
  EXPECT_EQ(v1->pictures, (std::vector<std::string>{"art/anim/a.svg", "art/v1.PNG"}))
      << "sound names and text that merely mention a picture are not pictures";
  EXPECT_EQ(v1->references, std::vector<std::string>{"/Rooms/V2"});
  ASSERT_NE(manifest.Find("/Rooms/V1/Spot"), nullptr);
  EXPECT_EQ(manifest.Find("/Rooms/V1/Spot")->references, std::vector<std::string>{"/Rooms/V2"});
  ASSERT_NE(manifest.Find("/Rooms/V2"), nullptr) << "an included object sits under the including parent";
  EXPECT_EQ(manifest.Find("/Rooms/V2")->pictures, std::vector<std::string>{"art/v2.svg"});
  EXPECT_EQ(manifest.Find("/Rooms"), nullptr) << "an object whose data names nothing has no entry";
  // A scene file that does not exist gives an empty manifest.
  EXPECT_EQ(sdl::SceneManifest::Read(content.path, "scenes/none.json").Size(), 0u);
}

TEST(AuthoredSizeTest, ComesFromTheSvgRootOrThePngHeader) {
  testing_support::TempDir content;
  const std::string ns = "xmlns='http://www.w3.org/2000/svg'";
  struct Case {
    const char* file;
    std::string text;  // empty: written as a 64×32 PNG
    sdl::PixelSize size;
  };
  // Each row holds one rule. Width and height win over the viewBox (120×80, not 12×8); the viewBox
  // serves when they are absent or in a unit such as mm; stroke-width must not be taken for width;
  // text that merely looks like attributes in a .txt file gives 0×0.
  const std::vector<Case> cases = {
      {"sized.svg", "<svg " + ns + " width='120' height='80' viewBox='0 0 12 8'/>", {120, 80}},
      {"pixels.svg", "<svg " + ns + " width=\"64px\" height=\"32px\"/>", {64, 32}},
      {"viewbox.svg", "<svg viewBox='0 0 300 150' " + ns + "/>", {300, 150}},
      {"stroke.svg", "<svg " + ns + " stroke-width='5' viewBox='0 0 40 20'/>", {40, 20}},
      {"units.svg", "<svg " + ns + " width='10mm' height='5mm' viewBox='0 0 100 50'/>", {100, 50}},
      {"comment.svg", "<?xml version='1.0'?><!-- a --><svg " + ns + " width='7' height='9'/>", {7, 9}},
      {"unsized.svg", "<svg " + ns + "/>", {0, 0}},
      {"image.png", "", {64, 32}},
      {"notes.txt", "width='5' height='5'", {0, 0}},
  };
  for (const auto& c : cases) {
    if (c.text.empty()) sdl_testing::WriteSolidPng(content.path / c.file, 64, 32, {1, 2, 3});
    else content.Write(c.file, c.text);
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    // The cache holds the renderer, so this block ends the cache's life before the renderer is
    // destroyed below.
    sdl::TextureCache cache(renderer, content.path);
    for (const auto& c : cases) {
      const sdl::PixelSize size = cache.AuthoredSize(c.file);
      EXPECT_EQ(size.w, c.size.w) << c.file;
      EXPECT_EQ(size.h, c.size.h) << c.file;
    }
    EXPECT_EQ(cache.AuthoredSize("absent.svg").w, 0);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// What scene data names but nothing draws yet: a test component with a list
// of pictures (as an animation's frames) and a link to another object (as an
// arrow's destination).
class Names final : public engine::Component {
 public:
  // The strings are the keys that Build writes into the JSON. Registering from inside the class
  // gives access to the private fields.
  static void Register(engine::TypeRegistry& registry) {
    registry.Add<Names>("Names").Field("frames", &Names::frames).Field("next", &Names::next);
  }

 private:
  std::vector<engine::Sprite> frames;
  engine::Ref<engine::GameObject> next;
};

constexpr std::size_t kFullScreen = 720 * 1280 * 4;
constexpr int kViews = 10;

// For 0 to 9 each component stays within 0 to 255, as Hex needs, and no two views share a colour.
// Colour(8) is {200, 90, 0}, which differs from kFrame only in green, so comparisons have to be
// exact.
Rgb Colour(int i) { return {25 * i, 250 - 20 * i, (i % 2) * 255}; }

// Full-screen views under one parent, V0 shown, drawn frame by frame as a
// window draws them; V0's data names art/frame.svg and links to V8, V8's names
// art/entered.svg and links to V9.
class SceneDataPrefetchTest : public testing_support::EngineTest {
 protected:
  void RegisterTestTypes(engine::TypeRegistry& registry) override { Names::Register(registry); }
  void Build(std::size_t budget) {
    std::string views;
    for (int i = 0; i < kViews; ++i) {
      content.Write("art/v" + std::to_string(i) + ".svg", sdl_testing::SolidSvg(720, 1280, Hex(Colour(i))));
      // Ends in a comma and a space because it stands before the Image entry in the same component
      // list; for the other eight views it is empty.
      const std::string names =
          i == 0   ? R"({"type": "Names", "frames": ["art/frame.svg"], "next": "/Rooms/V8"}, )"
          : i == 8 ? R"({"type": "Names", "frames": ["art/entered.svg"], "next": "/Rooms/V9"}, )"
                   : "";
      // For i = 3 this appends a comma and {"name": "V3", "fill": true, "active": false,
      // "components": [{"type": "Image", "sprite": "art/v3.svg"}]}.
      views += std::string(i ? "," : "") + R"({"name": "V)" + std::to_string(i) + R"(", "fill": true, "active": )" +
               (i == 0 ? "true" : "false") + R"(, "components": [)" + names + R"({"type": "Image", "sprite": "art/v)" +
               std::to_string(i) + R"(.svg"}]})";
    }
    content.Write("art/frame.svg", sdl_testing::SolidSvg(720, 1280, Hex(kFrame)));
    content.Write("art/entered.svg", sdl_testing::SolidSvg(720, 1280, Hex(kEntered)));
    WriteScenes({R"({"name": "tour", "objects": [{"name": "Rooms", "children": [)" + views + "]}]}"});
    ASSERT_TRUE(runtime->Boot(0));
    offscreen = std::make_unique<sdl::OffscreenRenderer>(content.path, 720, 1280, budget);
    scene = offscreen->Scene();
  }
  // Draws frames until `count` pictures are in the cache; false after a few seconds.
  bool DrawUntilResident(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Pictures fetched ahead could reach the count while a drawn one is still missing, so nothing
    // may be pending either. The sleep leaves time for decoding between frames.
    while (scene->Textures().ResidentCount() < count || scene->PendingPictures() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      scene->Draw(*runtime);
      SDL_Delay(2);
    }
    return true;
  }
  // The views fill the surface with one flat colour, so a single pixel tells which picture was
  // drawn.
  Rgb Centre() { return PixelAt(offscreen->Surface(), 360, 640); }

  static constexpr Rgb kFrame{200, 100, 0};
  static constexpr Rgb kEntered{0, 100, 200};
  std::unique_ptr<sdl::OffscreenRenderer> offscreen;
  // Obtained from offscreen and not deleted here; null until Build has run.
  sdl::SceneRenderer* scene = nullptr;
};

TEST_F(SceneDataPrefetchTest, ThePicturesADrawnViewNamesForItselfComeFirstAndStayWhileItShowsThem) {
  // Room for the view on screen and one more: its own next picture (an
  // animation's frame), before the view a tap away; then, the frame shown,
  // the picture the view goes back to.
  Build(kFullScreen * 2);
  ASSERT_TRUE(DrawUntilResident(2));
  engine::Image* image = runtime->FindPath("/Rooms/V0")->GetComponent<engine::Image>();
  image->sprite.id = "art/frame.svg";
  scene->Draw(*runtime);
  EXPECT_EQ(scene->PendingPictures(), 0);
  EXPECT_EQ(Centre(), kFrame);
  for (int frame = 0; frame < 5; ++frame) scene->Draw(*runtime);
  image->sprite.id = "art/v0.svg";
  scene->Draw(*runtime);
  EXPECT_EQ(scene->PendingPictures(), 0);
  EXPECT_EQ(Centre(), Colour(0));
}

TEST_F(SceneDataPrefetchTest, TheObjectALinkLeadsToComesBeforeTheNeighboursInTheList) {
  // Room for the view on screen, its own next picture and one more: the
  // linked one, though seven places down the list.
  Build(kFullScreen * 3);
  ASSERT_TRUE(DrawUntilResident(3));
  for (int i = 0; i < kViews; ++i) runtime->FindPath("/Rooms/V" + std::to_string(i))->SetActive(i == 8);
  scene->Draw(*runtime);
  EXPECT_EQ(scene->PendingPictures(), 0);
  EXPECT_EQ(Centre(), Colour(8));
  EXPECT_LE(scene->Textures().ResidentBytes(), scene->Textures().Budget());
}

TEST_F(SceneDataPrefetchTest, TheOtherStateOfAViewATapAwayComesBeforeTheViewsBeyondIt) {
  // Room for the view on screen, its own next picture and two more: the
  // linked view and the picture it may show once entered, not the view beyond.
  Build(kFullScreen * 4);
  ASSERT_TRUE(DrawUntilResident(4));
  runtime->FindPath("/Rooms/V0")->SetActive(false);
  engine::GameObject* entered = runtime->FindPath("/Rooms/V8");
  entered->SetActive(true);
  entered->GetComponent<engine::Image>()->sprite.id = "art/entered.svg";
  scene->Draw(*runtime);
  EXPECT_EQ(scene->PendingPictures(), 0);
  EXPECT_EQ(Centre(), kEntered);
}

}  // namespace
