#include "engine/core/runtime.h"

#include <algorithm>
#include <utility>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/data/scene_loader.h"
#include "engine/data/type_registry.h"
#include "engine/save/save_store.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {
thread_local Runtime* current = nullptr;
// Waits compare game time with a small tolerance: 42 frames of 1/60 s must
// satisfy a 0.7 s wait even though the sum is not exact in binary.
constexpr double kTimeTolerance = 1e-6;
constexpr double kSaveRecheckSeconds = 0.25;
}  // namespace

// A scene parsed and built ahead of its switch, one step per frame's end.
struct Runtime::BackgroundLoad {
  int sceneIndex = -1;
  std::uint64_t requestedFrame = 0;
  std::shared_ptr<AsyncLoad> load;    // none while the scene is only prepared
  std::optional<SceneSource> source;  // after one frame's end
  std::optional<BuiltScene> built;    // after two: objects no step has run on (or the errors)
  // Work is left: parsing or building, or the switch of a background load.
  bool Busy() const { return load || !built; }
};

Runtime::Runtime(const TypeRegistry& types, SceneLoader& loader, Services services)
    : types(types), loader(loader), services(services), persistent(std::make_unique<Scene>(-1, "DontDestroyOnLoad")) {
  MOONBAY_CHECK(!current, "one runtime per thread at a time");
  current = this;
}

Runtime::~Runtime() {
  // Dropped as a killed process would drop it: no steps run, nothing is saved.
  for (auto& entry : routines)
    if (entry->handle) entry->handle.destroy();
  routines.clear();
  backgroundLoads.clear();
  scenes.clear();
  persistent.reset();
  current = nullptr;
}

Runtime& Runtime::Current() {
  MOONBAY_CHECK(current, "a runtime runs on this thread");
  return *current;
}

bool Runtime::HasCurrent() { return current != nullptr; }

std::string Runtime::TypeName(std::type_index type) const { return types.NameOf(type); }

SaveStore* Runtime::GetSaveStore() {
  if (!openSave) return services.save;
  services.save = std::exchange(openSave, nullptr)();
  // Opened by a read or write within the boot or a frame: what that frame
  // writes still commits with it.
  if (services.save && inFrame) services.save->BeginFrame();
  return services.save;
}

bool Runtime::Boot(int sceneIndex) {
  inFrame = true;
  if (services.save) services.save->BeginFrame();
  const bool ok = SwitchTo(sceneIndex, loader.Build(*this, sceneIndex));
  if (services.save) services.save->CommitFrame();
  inFrame = false;
  return ok;
}

void Runtime::Step(float deltaTime) {
  if (time.frameCount > 0) GetSaveStore();
  inFrame = true;
  requestedStep.reset();
  if (services.save) services.save->BeginFrame();
  ++time.frameCount;
  time.deltaTime = deltaTime;
  time.time += deltaTime;

  std::vector<std::function<void()>> callbacks;
  {
    std::lock_guard lock(postMutex);
    callbacks.swap(posted);
  }
  for (auto& fn : callbacks) fn();

  input.backDown = input.backPending;
  input.backPending = false;
  std::vector<Vec2> taps;
  taps.swap(input.pendingTaps);
  lastTaps.clear();
  for (Vec2 p : taps) lastTaps.push_back(Tap(p));

  RunStarts();
  RunUpdates();
  StepRoutines();
  tweens.Step(deltaTime);
  EndOfFrame();
  if (services.save) {
    // The store's upkeep (checkpoints) waits for a frame that saved nothing,
    // so it never lands on the frame of a tap.
    const bool saved = services.save->FrameHasWrites();
    services.save->CommitFrame();
    if (!saved) services.save->Idle();
    // The store commits on its own thread and may fail, or heal, with no
    // input at all: a loop that sleeps on a still screen looks again soon,
    // so that what shows the store's state (the save notice) follows it.
    if (!services.save->ProgressKept() || !services.save->AllDurable()) RequestStep(kSaveRecheckSeconds);
  }
  inFrame = false;
}

std::optional<double> Runtime::NextStepIn() const {
  {
    std::lock_guard lock(postMutex);
    if (!posted.empty()) return 0.0;
  }
  const bool loading = pendingScene || std::any_of(backgroundLoads.begin(), backgroundLoads.end(),
                                                   [](const auto& b) { return b->Busy(); });
  if (!input.pendingTaps.empty() || input.backPending || tweens.Active() > 0 || everyFrameHolds > 0 || loading ||
      !startQueue.empty() || !destroyQueue.empty())
    return 0.0;
  std::optional<double> due = requestedStep;
  for (const auto& entry : routines) {
    if (!entry->handle || entry->cancelled) continue;
    Routine::Handle leaf = entry->handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!due || leaf.promise().wakeTime < *due) due = leaf.promise().wakeTime;
  }
  if (!due) return std::nullopt;
  return *due <= time.time + kTimeTolerance ? 0.0 : *due - time.time;
}

void Runtime::RequestStep(double seconds) {
  const double at = time.time + std::max(0.0, seconds);
  if (!requestedStep || at < *requestedStep) requestedStep = at;
}

void Runtime::LoadScene(int index) { pendingScene = index; }

void Runtime::PrepareScene(int index) {
  if (Prepared(index)) return;
  backgroundLoads.push_back(std::make_unique<BackgroundLoad>(BackgroundLoad{index, time.frameCount, {}, {}, {}}));
}

Runtime::BackgroundLoad* Runtime::Prepared(int index) {
  for (auto& b : backgroundLoads)
    if (b->sceneIndex == index && !b->load) return b.get();
  return nullptr;
}

BuiltScene Runtime::TakePrepared(int index) {
  BackgroundLoad* prepared = Prepared(index);
  if (!prepared) return loader.Build(*this, index);
  BuiltScene built = prepared->built  ? std::move(*prepared->built)
                     : prepared->source ? loader.Build(*this, std::move(*prepared->source))
                                        : loader.Build(*this, index);
  std::erase_if(backgroundLoads, [&](const auto& b) { return b.get() == prepared; });
  return built;
}

void Runtime::ExpectPicture(Image& image, Sprite sprite) { expected = {Ref<Image>(&image), std::move(sprite)}; }

std::shared_ptr<AsyncLoad> Runtime::LoadSceneAsync(int index) {
  auto load = std::make_shared<AsyncLoad>();
  load->sceneIndex = index;
  load->requestedFrame = time.frameCount;
  // A prepared scene goes on from where its preparation is.
  if (BackgroundLoad* prepared = Prepared(index))
    prepared->load = load;
  else
    backgroundLoads.push_back(std::make_unique<BackgroundLoad>(BackgroundLoad{index, time.frameCount, load, {}, {}}));
  return load;
}

int Runtime::ActiveSceneIndex() const { return scenes.empty() ? -1 : scenes.back()->Index(); }

GameObject& Runtime::CreateObject(std::string name) {
  Scene& scene = scenes.empty() ? *persistent : *scenes.back();
  return *AttachRoot(std::make_unique<GameObject>(*this, std::move(name)), scene);
}

GameObject* Runtime::AttachRoot(std::unique_ptr<GameObject> root, Scene& scene) {
  GameObject* r = root.get();
  r->scene = &scene;
  r->attached = true;
  scene.roots.push_back(std::move(root));
  if (r->activeSelf) r->Activate();
  return r;
}

void Runtime::MoveToPersistent(GameObject& root) {
  if (root.scene == persistent.get()) return;
  Scene* from = root.scene;
  if (!from) return;
  auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == from->roots.end()) return;
  persistent->roots.push_back(std::move(*it));
  from->roots.erase(it);
  root.scene = persistent.get();
}

namespace {
void VisitTree(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (std::size_t i = 0; i < o.Children().size(); ++i) VisitTree(*o.Children()[i], visit);
}
}  // namespace

void Runtime::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  auto visitScene = [&](const Scene& s) {
    for (std::size_t i = 0; i < s.roots.size(); ++i) VisitTree(*s.roots[i], visit);
  };
  for (std::size_t i = 0; i < scenes.size(); ++i) visitScene(*scenes[i]);
  visitScene(*persistent);
}

GameObject* Runtime::FindPath(std::string_view path) const {
  for (const auto& s : scenes)
    if (GameObject* o = s->FindPath(path)) return o;
  return persistent->FindPath(path);
}

namespace {
void HitTestTree(GameObject& o, Vec2 point, bool blocked, GameObject*& hit) {
  if (!o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components()) {
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get()); group && !group->blocksRaycasts) blocked = true;
  }
  if (!blocked) {
    bool target = false;
    for (const auto& c : o.Components()) {
      if (auto* image = dynamic_cast<Image*>(c.get())) target |= image->shown && image->tapTarget;
      if (auto* text = dynamic_cast<Text*>(c.get())) target |= text->shown && text->tapTarget;
    }
    if (target && o.transform().ContainsCanvasPoint(point)) hit = &o;
  }
  for (std::size_t i = 0; i < o.Children().size(); ++i) HitTestTree(*o.Children()[i], point, blocked, hit);
}
}  // namespace

TapResult Runtime::HitTest(Vec2 point) const {
  TapResult result;
  GameObject* hit = nullptr;
  for (const auto& s : scenes)
    for (const auto& r : s->roots) HitTestTree(*r, point, false, hit);
  for (const auto& r : persistent->roots) HitTestTree(*r, point, false, hit);
  if (!hit) return result;
  result.hitObject = hit;
  Button* button = hit->GetComponentInParent<Button>();
  if (button && button->interactable && button->IsEnabled() && GroupsAllowInteraction(button->gameObject())) {
    result.clicked = button;
    result.clickedPath = button->gameObject().Path();
  }
  return result;
}

TapResult Runtime::Tap(Vec2 point) {
  TapResult result = HitTest(point);
  if (Button* button = result.clicked.Get()) button->Click();
  return result;
}

void Runtime::Post(std::function<void()> fn) {
  std::function<void()> wake;
  {
    std::lock_guard lock(postMutex);
    posted.push_back(std::move(fn));
    wake = wakeOnPost;
  }
  if (wake) wake();
}

void Runtime::OnPosted(std::function<void()> wake) {
  std::lock_guard lock(postMutex);
  wakeOnPost = std::move(wake);
}

void Runtime::QueueStart(Component& c) {
  if (c.startQueued) return;
  c.startQueued = true;
  startQueue.emplace_back(&c);
}

void Runtime::RegisterUpdate(Component& c) { updateList.emplace_back(&c); }

void Runtime::UnregisterUpdate(Component& c) {
  for (auto& r : updateList)
    if (r.Get() == &c) {
      r.Reset();
      updateListDirty = true;
      return;
    }
}

void Runtime::QueueDestroy(GameObject& o) { destroyQueue.emplace_back(&o); }

void Runtime::RunStarts() {
  std::vector<Ref<Component>> queue;
  queue.swap(startQueue);
  for (auto& ref : queue) {
    Component* c = ref.Get();
    if (!c) continue;
    c->startQueued = false;
    if (c->started || !c->enabled || c->owner->IsDestroyPending()) continue;
    c->started = true;
    c->Start();
  }
}

void Runtime::RunUpdates() {
  for (std::size_t i = 0; i < updateList.size(); ++i) {
    Component* c = updateList[i].Get();
    if (c && c->enabled && c->started && !c->owner->IsDestroyPending()) c->Update();
  }
  if (updateListDirty) {
    std::erase_if(updateList, [](const Ref<Component>& r) { return !r.Get(); });
    updateListDirty = false;
  }
}

void Runtime::StartRoutineOn(GameObject& owner, Routine routine) {
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = Ref<GameObject>(&owner);
  entry->handle = routine.Release();
  if (!entry->handle) return;
  RoutineEntry* e = entry.get();
  routines.push_back(std::move(entry));
  e->running = true;
  e->handle.resume();
  if (!e->cancelled) ArmWaits(e->handle);
  e->running = false;
  if (e->cancelled || e->handle.done()) FinishEntry(*e);
}

void Runtime::StopRoutinesOf(const GameObject& owner) {
  for (auto& entry : routines) {
    if (!entry->handle || entry->owner.Get() != &owner) continue;
    entry->cancelled = true;
    if (!entry->running) FinishEntry(*entry);
  }
}

void Runtime::FinishEntry(RoutineEntry& entry) {
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
}

void Runtime::ArmWaits(Routine::Handle h) {
  for (Routine::Handle c = h; c && !c.done(); c = c.promise().child) {
    auto& p = c.promise();
    if (p.pendingWait) {
      p.wakeTime = time.time + *p.pendingWait;
      p.wakeFrame = time.frameCount + 1;
      p.pendingWait.reset();
    }
  }
}

// A routine cancelled inside a nested step must not go on in its parent:
// advance level by level and stop at the first sign of cancellation.
bool Runtime::AdvanceRoutine(RoutineEntry& e, Routine::Handle node) {
  auto& p = node.promise();
  if (p.child) {
    if (!AdvanceRoutine(e, p.child) || e.cancelled) return false;
    p.child.destroy();
    p.child = {};
  } else {
    if (time.frameCount < p.wakeFrame) return false;
    if (time.time + kTimeTolerance < p.wakeTime) return false;
  }
  if (e.cancelled) return false;
  node.resume();
  if (!e.cancelled) ArmWaits(node);
  return node.done();
}

void Runtime::StepRoutines() {
  for (std::size_t i = 0; i < routines.size(); ++i) {
    RoutineEntry* e = routines[i].get();
    if (!e->handle || e->cancelled) continue;
    if (!e->owner.Get()) {
      FinishEntry(*e);
      continue;
    }
    e->running = true;
    const bool done = AdvanceRoutine(*e, e->handle);
    e->running = false;
    if (e->cancelled || done) FinishEntry(*e);
  }
  std::erase_if(routines, [](const auto& e) { return !e->handle; });
}

void Runtime::EndOfFrame() {
  while (!destroyQueue.empty()) {
    std::vector<Ref<GameObject>> queue;
    queue.swap(destroyQueue);
    for (auto& ref : queue) {
      GameObject* o = ref.Get();
      if (!o) continue;
      o->DestroyNow();
      if (GameObject* parent = o->parent) {
        std::erase_if(parent->children, [&](const auto& c) { return c.get() == o; });
      } else if (Scene* s = o->scene) {
        std::erase_if(s->roots, [&](const auto& r) { return r.get() == o; });
      }
    }
  }
  if (pendingScene) {
    const int index = *pendingScene;
    pendingScene.reset();
    SwitchTo(index, TakePrepared(index));
  }
  // Parsing a large scene and building its objects each take a good part of
  // a phone's frame, so work ahead of a switch does one step per frame. Taken
  // out first: a switch destroys objects, and what they do then may ask for loads.
  auto loads = std::move(backgroundLoads);
  backgroundLoads.clear();
  for (auto& pending : loads) {
    const bool due = pending->requestedFrame < time.frameCount &&
                     (!pending->load || pending->load->requestedFrame < time.frameCount);
    bool builtNow = false;
    if (due && !pending->built) {
      if (!pending->source) {
        pending->source = loader.Read(pending->sceneIndex);
      } else {
        pending->built = loader.Build(*this, std::move(*pending->source));
        pending->source.reset();
        builtNow = true;
      }
    }
    // A background load switches on a frame after the build; one whose scene
    // cannot be built fails at once.
    if (due && pending->load && pending->built && (!builtNow || !pending->built->errors.empty())) {
      pending->load->failed = !SwitchTo(pending->sceneIndex, std::move(*pending->built));
      pending->load->isDone = true;
      continue;
    }
    backgroundLoads.push_back(std::move(pending));
  }
}

bool Runtime::SwitchTo(int index, BuiltScene built) {
  if (!built.errors.empty()) {
    std::string message;
    for (const auto& e : built.errors) message += (message.empty() ? "" : "\n") + e;
    LogError(message);
    fatal = message;
    return false;
  }
  // The old scenes go first, so their singletons are gone before the new
  // scene's copies wake and register.
  for (auto& scene : scenes)
    for (auto& root : scene->roots) root->DestroyNow();
  scenes.clear();
  auto scene = std::make_unique<Scene>(index, built.name);
  Scene& s = *scene;
  scenes.push_back(std::move(scene));
  // Every object is in place before the first wake-up, so a wake-up step can
  // find any object of the scene.
  std::vector<GameObject*> attached;
  for (auto& root : built.roots) {
    GameObject* r = root.get();
    r->scene = &s;
    r->attached = true;
    s.roots.push_back(std::move(root));
    attached.push_back(r);
  }
  for (GameObject* r : attached)
    if (r->activeSelf && !r->destroyPending && r->attached) r->Activate();
  return true;
}

}  // namespace engine
