#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backends/sdl/font_table.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/scene_manifest.h"
#include "backends/sdl/text_renderer.h"
#include "backends/sdl/texture_cache.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui.h"

namespace sdl {

// Draws a runtime's objects into an SDL renderer, letterboxed to its output:
// scenes in load order, then the objects kept across loads, each tree depth
// first (the order of Runtime::ForEachObject), skipping inactive subtrees.
// Images and Texts take their rect, rotation and scale from the transform;
// opacity multiplies through every CanvasGroup on the object and above it. An
// Image without a picture is a rect of its colour.
//
// Fetching ahead: the engine knows no views, so each time the set of drawn
// objects changes, the pictures that taps could bring on screen are fetched,
// fewest taps first. First the pictures that the drawn objects' own Images
// may show next (what their scene data names in their shape: a running
// animation's frames and the picture it ends on, a view's other states), then
// the hidden or faded-out Images of drawn objects. Then level by level: the
// inactive objects that the scene data of the current level refers to (where
// an arrow or a zoom spot leads, the dialog a button opens; see
// SceneManifest) are the next level, shown as they would show, with their
// children that are active in themselves; the next level's own pictures come
// before the other pictures that the current level's scene data names (item
// icons, pictures for other places), since a view that is missing shows
// nothing. Whatever room is left goes to the subtrees of inactive
// children of drawn objects, ordered by how far they sit from an active
// sibling in their parent's list (a view's close-ups and neighbours are listed
// next to it). A named picture is fetched at the size of an Image of its shape
// on the object that names it or on one that object refers to, else at the
// size it was made for on the canvas. The plan stops where the texture budget
// would overflow. Up to the level a tap away the plan is Near; the levels
// beyond and the list neighbours are Far, fetched only into free room.
//
// Drawing: an Image without a picture drawn upright is a filled rect, and an
// opaque picture drawn upright at full opacity is copied, not blended; either
// costs a fraction of the software renderer's blended copy.
class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& contentDir,
                std::size_t textureBudget = TextureCache::kFollowCanvas);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the frame; pictures still decoding are left out (an Image whose
  // picture changed keeps showing the previous one meanwhile).
  void Draw(engine::Runtime& runtime);
  // Draws the frame with every picture decoded, waiting for them.
  void DrawComplete(engine::Runtime& runtime);
  // Runs each kind of drawing once into the output, which the next frame
  // covers: every texture kind and font, copied and blended, and fills. A
  // browser compiles a module's functions, and the renderer its shader
  // programs, on first use; warmed while the page loads, that cost stays off
  // the first frames the player sees.
  void WarmUp();

  // Drawing in two halves, for a loop that presents only what changed:
  // Compose works out the frame's picture (the list of copies and fills,
  // uploading the pictures decoded since, fetching ahead) and says whether it
  // differs from the picture Render last drew; Render draws it. `complete`
  // waits for every picture, as DrawComplete does.
  bool Compose(engine::Runtime& runtime, bool complete = false);
  void Render();
  // Decoded pictures wait to be uploaded: the next Compose may show more.
  bool PicturesArrived() { return textures.HasResults(); }

  // Reads the scene data that fetching ahead uses of one more scene; false
  // once every scene's is read. Reading a scene's data costs a good part of
  // its load: read on the frame of that load, it would make the slowest
  // frame slower still, and read with the first frame, it would hold the
  // first frame back. For the time after the first frame.
  bool ReadAhead(engine::Runtime& runtime);

  const Letterbox& Box() const { return box; }
  TextureCache& Textures() { return textures; }
  // Pictures that the last Draw left out because they were still decoding.
  int PendingPictures() const { return pending; }
  int StandInPictures() const { return standIns; }

 private:
  struct Candidate {
    std::size_t distance;
    const engine::GameObject* object;
    bool subtree;
  };
  // What the scene data of one loaded object names, found by its address.
  struct Named {
    engine::Ref<const engine::GameObject> object;  // the key's object, while it lives
    const SceneManifest::Entry* entry = nullptr;
    std::vector<engine::Ref<const engine::GameObject>> references;
  };
  struct Shown {
    std::weak_ptr<const void> life;
    std::string id;
  };
  // One SDL call of a frame: a copy of a texture, or a fill without one.
  struct DrawOp {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;  // of the texture's pixels: an address may be reused
    SDL_FRect dst{};
    SDL_Rect src{};  // the texture's part copied; empty: all of it
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};  // the texture's colour and alpha mods, or the fill's colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool operator==(const DrawOp& o) const;
  };
  struct Composition {
    int width = 0, height = 0;  // of the output
    std::vector<DrawOp> ops;
    bool operator==(const Composition&) const = default;
  };

  void ComposeOnce(engine::Runtime& runtime);

  void Visit(const engine::GameObject& object, float alpha);
  // Visits the active objects of a list in order; the inactive ones become
  // fetch-ahead candidates.
  void VisitList(const std::vector<std::unique_ptr<engine::GameObject>>& objects, float alpha);
  void DrawImage(const engine::GameObject& object, const engine::Image& image, float alpha);
  void DrawText(const engine::GameObject& object, const engine::Text& text, float alpha);
  // Draws `texture` over the local rect (centre-based object coordinates).
  // `opaque`: the texture has no transparent pixel, so drawn upright at full
  // opacity it is copied rather than blended.
  void DrawQuad(SDL_Texture* texture, std::uint64_t version, const engine::Affine2& toCanvas, SDL_FRect local,
                engine::Color color, bool opaque = false, SDL_Rect src = {});
  PixelSize DrawnSize(const engine::GameObject& object) const;
  // The size the whole of an Image's picture is drawn at: its rect's, or more
  // for an Image that draws a part of it.
  PixelSize PictureSize(const engine::GameObject& object, const engine::Image& image) const;
  // Rebuilds `named` once the loaded scenes changed.
  void IndexNames(engine::Runtime& runtime);
  const Named* NamedFor(const engine::GameObject& object) const;
  void PlanPrefetch();
  // Adds `root` and what shows with it to `into`, skipping what `seen` has.
  void ShownWith(const engine::GameObject& root, std::unordered_set<const engine::GameObject*>& seen,
                 std::vector<const engine::GameObject*>& into) const;
  // Each is false once the plan is full.
  bool PrefetchImages(const engine::GameObject& object);
  // With `ownShapeOnly`, just the named pictures that would be drawn at the
  // object's own Image: its other states, which its next change shows in place.
  bool PrefetchNamed(const engine::GameObject& object, bool ownShapeOnly = false);
  bool PrefetchTree(const engine::GameObject& object);

  SDL_Renderer* renderer;
  std::filesystem::path contentDir;
  TextureCache textures;
  FontTable fonts;
  TextRenderer texts;
  SDL_Texture* white = nullptr;
  SDL_Texture* placeholder = nullptr;
  Letterbox box;
  Composition composed, rendered;
  bool renderedAny = false;
  int pending = 0;
  int standIns = 0;  // pictures drawn from a raster too small for them this frame
  std::uint64_t signature = 0;
  std::uint64_t plannedSignature = 0;
  std::vector<Candidate> candidates;
  std::vector<const engine::GameObject*> drawnObjects;
  std::unordered_map<int, SceneManifest> manifests;  // by scene number: the loaded ones, and those read ahead
  std::unordered_map<const engine::GameObject*, Named> named;
  std::uint64_t namedSignature = 0;
  std::unordered_map<const engine::Image*, Shown> shown, shownBefore;
  TextureCache::Reach reach = TextureCache::Reach::Near;  // of what the plan adds now
};

}  // namespace sdl
