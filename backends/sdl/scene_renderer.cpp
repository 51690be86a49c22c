#include "backends/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/data/scene_loader.h"

namespace sdl {
namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Texture* SolidTexture(SDL_Renderer* renderer, int side, bool checker) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const bool dark = checker && ((x / 4 + y / 4) % 2 == 1);
      const Uint32 pixel = checker ? (dark ? SDL_MapRGBA(s->format, 40, 40, 40, 255) : SDL_MapRGBA(s->format, 255, 0, 255, 255))
                                   : SDL_MapRGBA(s->format, 255, 255, 255, 255);
      static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = pixel;
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (checker) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  }
  return t;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& contentDir, std::size_t textureBudget)
    : renderer(renderer),
      contentDir(contentDir),
      textures(renderer, contentDir, textureBudget, TextureCache::kDefaultDecodeThreads, PlatformRemoteDecoder()),
      fonts(contentDir),
      texts(renderer, fonts) {
  white = SolidTexture(renderer, 1, false);
  placeholder = SolidTexture(renderer, 16, true);
}

SceneRenderer::~SceneRenderer() {
  texts.Clear();
  textures.Clear();
  SDL_DestroyTexture(white);
  SDL_DestroyTexture(placeholder);
}

void SceneRenderer::WarmUp() {
  std::vector<SDL_Texture*> kinds{white, placeholder};
  SDL_Texture* picture = textures.BlankPicture();
  if (picture) kinds.push_back(picture);
  // Latin and Japanese, wrapped: the layout, FreeType and the text's texture.
  for (const std::string& id : fonts.Ids())
    if (auto text = texts.Render(id, 16, "Aa \xE3\x81\x82", 8, engine::TextAlign::MiddleCenter))
      kinds.push_back(text->texture);
  const SDL_FRect spot{0, 0, 1, 1};
  for (SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
    for (SDL_Texture* texture : kinds) {
      SDL_SetTextureBlendMode(texture, blend);
      SDL_RenderCopyExF(renderer, texture, nullptr, &spot, 0, nullptr, SDL_FLIP_NONE);
      SDL_RenderCopyExF(renderer, texture, nullptr, &spot, 30, nullptr, SDL_FLIP_VERTICAL);
    }
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_RenderFillRectF(renderer, &spot);
  }
  SDL_RenderFlush(renderer);
  SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(placeholder, SDL_BLENDMODE_BLEND);
  if (picture) SDL_DestroyTexture(picture);
  texts.Clear();
}

void SceneRenderer::Draw(engine::Runtime& runtime) {
  Compose(runtime);
  Render();
}

void SceneRenderer::DrawComplete(engine::Runtime& runtime) {
  Compose(runtime, true);
  Render();
}

bool SceneRenderer::Compose(engine::Runtime& runtime, bool complete) {
  ComposeOnce(runtime);
  // A picture can only be asked for once it is seen, and a bigger raster of
  // one can be asked for on the next pass: a few passes settle it.
  for (int pass = 0; complete && pass < 4 && (pending > 0 || standIns > 0); ++pass) {
    textures.Finish();
    ComposeOnce(runtime);
  }
  return !renderedAny || !(composed == rendered);
}

void SceneRenderer::ComposeOnce(engine::Runtime& runtime) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  box = Letterbox::Fit(w, h);
  textures.FitCanvas({static_cast<int>(std::lround(engine::Runtime::kCanvasWidth * box.scale)),
                      static_cast<int>(std::lround(engine::Runtime::kCanvasHeight * box.scale))});
  textures.BeginFrame();
  texts.BeginFrame();
  textures.Upload();

  composed.width = w;
  composed.height = h;
  composed.ops.clear();
  pending = 0;
  standIns = 0;
  candidates.clear();
  drawnObjects.clear();
  shownBefore.swap(shown);
  shown.clear();
  signature = Mix(0, static_cast<std::uint64_t>(box.scale * 1000));
  for (const auto& scene : runtime.Scenes()) VisitList(scene->Roots(), 1);
  VisitList(runtime.PersistentScene().Roots(), 1);
  // Asked for as if drawn, so that it decodes first, is kept, and is
  // rasterised again should it be at hand only smaller.
  const engine::Runtime::ExpectedPicture& expected = runtime.Expected();
  if (const engine::Image* image = expected.image.Get(); image && !expected.sprite.Empty()) {
    const PixelSize drawn = DrawnSize(image->gameObject());
    if (drawn.w > 0 && drawn.h > 0) textures.Use(expected.sprite.id, drawn);
  }

  if (signature != plannedSignature) {
    plannedSignature = signature;
    IndexNames(runtime);
    PlanPrefetch();
  }
  candidates.clear();
}

void SceneRenderer::Render() {
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // Nothing of the canvas spills into the bars.
  const SDL_Rect canvas{static_cast<int>(std::lround(box.offset.x)), static_cast<int>(std::lround(box.offset.y)),
                        static_cast<int>(std::lround(engine::Runtime::kCanvasWidth * box.scale)),
                        static_cast<int>(std::lround(engine::Runtime::kCanvasHeight * box.scale))};
  SDL_RenderSetClipRect(renderer, &canvas);
  for (const DrawOp& op : composed.ops) {
    if (!op.texture) {
      SDL_SetRenderDrawBlendMode(renderer, op.blend);
      SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRectF(renderer, &op.dst);
      continue;
    }
    SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(op.texture, op.color.a);
    SDL_SetTextureBlendMode(op.texture, op.blend);
    SDL_RenderCopyExF(renderer, op.texture, op.src.w > 0 ? &op.src : nullptr, &op.dst, op.angle, nullptr, op.flip);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  rendered = composed;
  renderedAny = true;
}

bool SceneRenderer::DrawOp::operator==(const DrawOp& o) const {
  return texture == o.texture && version == o.version && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
         dst.h == o.dst.h && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && angle == o.angle && flip == o.flip && color.r == o.color.r && color.g == o.color.g &&
         color.b == o.color.b && color.a == o.color.a && blend == o.blend;
}

void SceneRenderer::Visit(const engine::GameObject& object, float alpha) {
  signature = Mix(signature, reinterpret_cast<std::uintptr_t>(&object));
  drawnObjects.push_back(&object);
  for (const auto& c : object.Components())
    if (auto* group = dynamic_cast<const engine::CanvasGroup*>(c.get())) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  for (const auto& c : object.Components()) {
    if (auto* image = dynamic_cast<const engine::Image*>(c.get())) DrawImage(object, *image, alpha);
    else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) DrawText(object, *text, alpha);
  }
  VisitList(object.Children(), alpha);
}

void SceneRenderer::VisitList(const std::vector<std::unique_ptr<engine::GameObject>>& objects, float alpha) {
  std::vector<std::size_t> active;
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->ActiveSelf()) active.push_back(i);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->ActiveSelf()) {
      Visit(*objects[i], alpha);
      continue;
    }
    std::size_t distance = i + 1;
    for (std::size_t j : active) distance = std::min(distance, i > j ? i - j : j - i);
    candidates.push_back({distance, objects[i].get(), true});
  }
}

PixelSize SceneRenderer::DrawnSize(const engine::GameObject& object) const {
  const engine::Affine2 m = object.transform().LocalToCanvas();
  const engine::Vec2 size = object.transform().size;
  const float sx = std::hypot(m.a, m.c) * box.scale;
  const float sy = std::hypot(m.b, m.d) * box.scale;
  return {static_cast<int>(std::ceil(std::abs(size.x) * sx)), static_cast<int>(std::ceil(std::abs(size.y) * sy))};
}

PixelSize SceneRenderer::PictureSize(const engine::GameObject& object, const engine::Image& image) const {
  const PixelSize drawn = DrawnSize(object);
  if (image.part == engine::Image::Part{}) return drawn;
  if (image.part.w <= 0 || image.part.h <= 0) return {};
  return {static_cast<int>(std::lround(drawn.w / image.part.w)), static_cast<int>(std::lround(drawn.h / image.part.h))};
}

void SceneRenderer::DrawImage(const engine::GameObject& object, const engine::Image& image, float alpha) {
  const float opacity = image.color.a * alpha;
  if (!image.shown || opacity <= 0) {
    if (!image.sprite.Empty()) candidates.push_back({0, &object, false});
    return;
  }
  const engine::Vec2 size = object.transform().size;
  const PixelSize drawn = PictureSize(object, image);
  if (drawn.w <= 0 || drawn.h <= 0) return;

  SDL_Texture* texture = white;
  std::uint64_t version = 0;
  PixelSize textureSize{1, 1};
  bool opaque = false;
  engine::Color tint = image.color;
  if (!image.sprite.Empty()) {
    Picture picture = textures.Use(image.sprite.id, drawn);
    if (picture.state == PictureState::Pending) {
      ++pending;
      // Keep the previous picture of this Image up until the new one is decoded.
      auto before = shownBefore.find(&image);
      if (before == shownBefore.end() || before->second.life.expired()) return;
      picture = textures.Use(before->second.id, drawn);
      if (picture.state != PictureState::Ready) return;
      shown[&image] = before->second;
    } else if (picture.state == PictureState::Ready) {
      shown[&image] = {image.LifeToken(), image.sprite.id};
      if (picture.standIn) ++standIns;
    }
    if (picture.state == PictureState::Missing) {
      texture = placeholder;
      tint = {1, 1, 1, image.color.a};
    } else {
      texture = picture.texture;
      version = picture.version;
      textureSize = picture.size;
      opaque = picture.opaque;
    }
  }
  SDL_FRect local{-size.x / 2, -size.y / 2, size.x, size.y};
  if (image.preserveAspect && texture != white && texture != placeholder && textureSize.w > 0 && textureSize.h > 0) {
    const float k = std::min(size.x / textureSize.w, size.y / textureSize.h);
    local = {-textureSize.w * k / 2, -textureSize.h * k / 2, textureSize.w * k, textureSize.h * k};
  }
  tint.a = tint.a * alpha;
  SDL_Rect src{};
  if (image.part != engine::Image::Part{} && texture != white && texture != placeholder) {
    src = {static_cast<int>(std::lround(image.part.x * textureSize.w)),
           static_cast<int>(std::lround(image.part.y * textureSize.h)),
           std::max(1, static_cast<int>(std::lround(image.part.w * textureSize.w))),
           std::max(1, static_cast<int>(std::lround(image.part.h * textureSize.h)))};
  }
  DrawQuad(texture, version, object.transform().LocalToCanvas(), local, tint, opaque, src);
}

void SceneRenderer::DrawText(const engine::GameObject& object, const engine::Text& text, float alpha) {
  const float opacity = text.color.a * alpha;
  if (!text.shown || opacity <= 0 || text.text.empty()) return;
  const engine::Affine2 m = object.transform().LocalToCanvas();
  const engine::Vec2 size = object.transform().size;
  // Text pixels per local unit: glyphs are rendered at the size they appear.
  const float k = std::hypot(m.b, m.d) * box.scale;
  const LabelPixels pixels = LabelPixelsAt(static_cast<float>(text.fontSize), text.wrap, size.x, k);
  if (pixels.fontSize < 1) return;
  const auto image = texts.Render(text.font, pixels.fontSize, text.text, pixels.wrapWidth, text.alignment);
  if (!image) return;
  const float w = image->size.w / k;
  const float h = image->size.h / k;
  float x = -w / 2, y = -h / 2;
  switch (text.alignment) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::MiddleLeft:
    case engine::TextAlign::LowerLeft: x = -size.x / 2; break;
    case engine::TextAlign::UpperRight:
    case engine::TextAlign::MiddleRight:
    case engine::TextAlign::LowerRight: x = size.x / 2 - w; break;
    default: break;
  }
  switch (text.alignment) {
    case engine::TextAlign::UpperLeft:
    case engine::TextAlign::UpperCenter:
    case engine::TextAlign::UpperRight: y = -size.y / 2; break;
    case engine::TextAlign::LowerLeft:
    case engine::TextAlign::LowerCenter:
    case engine::TextAlign::LowerRight: y = size.y / 2 - h; break;
    default: break;
  }
  engine::Color tint = text.color;
  tint.a = opacity;
  DrawQuad(image->texture, image->version, m, {x, y, w, h}, tint);
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, std::uint64_t version, const engine::Affine2& m, SDL_FRect local,
                             engine::Color color, bool opaque, SDL_Rect src) {
  if (!texture) return;
  // The affine map is a rotation times a scale, mirrored when its determinant
  // is negative: SDL's rotated copy draws exactly that.
  const float sx = std::hypot(m.a, m.c);
  const float sy = std::hypot(m.b, m.d);
  if (sx * sy < 1e-6f) return;
  const float det = m.a * m.d - m.b * m.c;
  const engine::Vec2 centre = box.ToOutput(m.Apply({local.x + local.w / 2, local.y + local.h / 2}));
  const float w = local.w * sx * box.scale;
  const float h = local.h * sy * box.scale;
  DrawOp op;
  op.dst = {centre.x - w / 2, centre.y - h / 2, w, h};
  op.color = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  // An upright rect of one colour is a fill: stretching the 1-pixel texture
  // over it takes the renderer's slow scaled-and-blended copy, which for a
  // full-screen fade costs most of a frame in software.
  if (texture == white && std::abs(m.c) <= 1e-6f * sx) {
    composed.ops.push_back(op);
    return;
  }
  op.texture = texture;
  op.version = version;
  op.src = src;
  op.angle = std::atan2(m.c, m.a) * 180.0 / kPi;
  op.flip = det < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  // An opaque picture drawn upright at full opacity covers what is beneath it
  // anyway: copying it is several times cheaper than blending it.
  const bool upright = std::abs(m.c) <= 1e-6f * sx && det > 0 && m.a > 0;
  op.blend = opaque && upright && op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  composed.ops.push_back(op);
}

bool SceneRenderer::ReadAhead(engine::Runtime& runtime) {
  for (int i = 0; i < runtime.Loader().SceneCount(); ++i)
    if (!manifests.contains(i)) {
      manifests.emplace(i, SceneManifest::Read(contentDir, runtime.Loader().SceneFile(i)));
      return true;
    }
  return false;
}

void SceneRenderer::IndexNames(engine::Runtime& runtime) {
  std::uint64_t scenes = Mix(0, runtime.PersistentScene().Roots().size());
  for (const auto& scene : runtime.Scenes())
    scenes = Mix(Mix(scenes, static_cast<std::uint64_t>(scene->Index())), reinterpret_cast<std::uintptr_t>(scene.get()));
  if (scenes == namedSignature) return;
  namedSignature = scenes;
  named.clear();

  // The loaded scenes' own, unless ReadAhead has read them already.
  for (const auto& scene : runtime.Scenes())
    if (scene->Index() >= 0 && !manifests.contains(scene->Index()))
      manifests.emplace(scene->Index(), SceneManifest::Read(contentDir, runtime.Loader().SceneFile(scene->Index())));
  // Objects kept across loads came from a scene read before.
  auto lookUp = [&](int index, const std::string& path) -> const SceneManifest::Entry* {
    if (index >= 0) {
      const auto found = manifests.find(index);
      return found != manifests.end() ? found->second.Find(path) : nullptr;
    }
    for (const auto& [i, manifest] : manifests)
      if (const auto* entry = manifest.Find(path)) return entry;
    return nullptr;
  };
  std::vector<std::pair<const engine::GameObject*, std::string>> stack;
  auto index = [&](const std::vector<std::unique_ptr<engine::GameObject>>& roots, int sceneIndex) {
    for (const auto& root : roots) stack.emplace_back(root.get(), "/" + root->Name());
    while (!stack.empty()) {
      auto [object, path] = std::move(stack.back());
      stack.pop_back();
      if (const auto* entry = lookUp(sceneIndex, path)) {
        Named& n = named[object];
        n.object = engine::Ref<const engine::GameObject>(object);
        n.entry = entry;
        for (const auto& reference : entry->references)
          if (const engine::GameObject* target = runtime.FindPath(reference)) n.references.emplace_back(target);
      }
      for (const auto& child : object->Children()) stack.emplace_back(child.get(), path + "/" + child->Name());
    }
  };
  for (const auto& scene : runtime.Scenes()) index(scene->Roots(), scene->Index());
  index(runtime.PersistentScene().Roots(), -1);
}

const SceneRenderer::Named* SceneRenderer::NamedFor(const engine::GameObject& object) const {
  const auto found = named.find(&object);
  return found != named.end() && found->second.object.Get() == &object ? &found->second : nullptr;
}

void SceneRenderer::PlanPrefetch() {
  textures.BeginPrefetch();
  reach = TextureCache::Reach::Near;
  // What the drawn objects' own Images show next, tap or no tap: a running
  // animation's frames and the picture it ends on, a view's other states.
  for (const engine::GameObject* object : drawnObjects)
    if (!PrefetchNamed(*object, true)) return;
  // Hidden pictures of what is drawn: one change of a flag away.
  for (const auto& c : candidates)
    if (!c.subtree && !PrefetchImages(*c.object)) return;

  // Then level by level of taps. A level's objects are those on screen once
  // its roots are shown (a root and the children that are active in
  // themselves); the next level's roots are the hidden objects they refer to.
  // A new level's own pictures come before the pictures named by the level
  // before it: a view that is missing shows nothing, a missing animation frame
  // only keeps the previous picture up a little longer.
  std::unordered_set<const engine::GameObject*> seen(drawnObjects.begin(), drawnObjects.end());
  std::vector<const engine::GameObject*> level = drawnObjects;
  while (!level.empty()) {
    std::vector<const engine::GameObject*> next;
    for (const engine::GameObject* object : level)
      if (const Named* n = NamedFor(*object))
        for (const auto& reference : n->references)
          if (const engine::GameObject* target = reference.Get(); target && !target->ActiveInHierarchy())
            ShownWith(*target, seen, next);
    // An object's other states (a view's picture once solved, the picture it
    // shows again on entry) come right after the pictures of its level.
    for (const engine::GameObject* object : next)
      if (!PrefetchImages(*object)) return;
    for (const engine::GameObject* object : next)
      if (!PrefetchNamed(*object, true)) return;
    for (const engine::GameObject* object : level)
      if (!PrefetchNamed(*object)) return;
    level = std::move(next);
    reach = TextureCache::Reach::Far;
  }

  // Whatever room is left: what sits next to the drawn objects in their lists.
  reach = TextureCache::Reach::Far;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  for (const auto& c : candidates)
    if (c.subtree && !PrefetchTree(*c.object)) return;
}

void SceneRenderer::ShownWith(const engine::GameObject& root, std::unordered_set<const engine::GameObject*>& seen,
                              std::vector<const engine::GameObject*>& into) const {
  if (!seen.insert(&root).second) return;
  into.push_back(&root);
  for (const auto& child : root.Children())
    if (child->ActiveSelf()) ShownWith(*child, seen, into);
}

bool SceneRenderer::PrefetchImages(const engine::GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* image = dynamic_cast<const engine::Image*>(c.get()); image && !image->sprite.Empty()) {
      const PixelSize drawn = PictureSize(object, *image);
      if (drawn.w > 0 && drawn.h > 0 && !textures.Prefetch(image->sprite.id, drawn, reach)) return false;
    }
  return true;
}

bool SceneRenderer::PrefetchNamed(const engine::GameObject& object, bool ownShapeOnly) {
  const Named* n = NamedFor(object);
  if (!n) return true;
  // Where such a picture goes is the game's business; the likely place is an
  // Image of the same shape on this object or on one it refers to (a view's
  // own picture, the image a dialog animates), else its own size on the canvas.
  std::vector<PixelSize> boxes;
  auto addBox = [&](const engine::GameObject& o) {
    if (o.GetComponent<engine::Image>())
      if (const PixelSize drawn = DrawnSize(o); drawn.w > 0 && drawn.h > 0) boxes.push_back(drawn);
  };
  addBox(object);
  const std::size_t ownBoxes = boxes.size();
  for (const auto& reference : n->references)
    if (const engine::GameObject* target = reference.Get()) addBox(*target);
  for (const auto& id : n->entry->pictures) {
    const PixelSize authored = textures.AuthoredSize(id);
    if (authored.w <= 0 || authored.h <= 0) continue;
    PixelSize size{static_cast<int>(std::lround(authored.w * box.scale)),
                   static_cast<int>(std::lround(authored.h * box.scale))};
    const double aspect = static_cast<double>(authored.w) / authored.h;
    int widest = 0;
    bool own = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const PixelSize b = boxes[i];
      if (std::abs(static_cast<double>(b.w) / b.h - aspect) <= 0.02 * aspect && b.w > widest) {
        widest = b.w;
        size = b;
        own = i < ownBoxes;
      }
    }
    if (ownShapeOnly && !own) continue;
    if (!textures.Prefetch(id, size, reach)) return false;
  }
  return true;
}

bool SceneRenderer::PrefetchTree(const engine::GameObject& object) {
  if (!PrefetchImages(object) || !PrefetchNamed(object)) return false;
  for (const auto& child : object.Children())
    if (!PrefetchTree(*child)) return false;
  return true;
}

}  // namespace sdl
