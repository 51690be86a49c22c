#pragma once
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tweener.h"
#include "engine/ui/sprite.h"

namespace engine {

class Platform;
class Sound;
class SaveStore;
class TypeRegistry;
class SceneLoader;
struct BuiltScene;
class Button;
class Image;
class AdSdk;

// The services a runtime runs with; the backend owns them.
struct Services {
  Platform* platform = nullptr;
  Sound* sound = nullptr;
  SaveStore* save = nullptr;  // may be null: saves are then dropped with a log line
  AdSdk* ads = nullptr;       // may be null: no advertisement is ever loaded or shown
};

// The result of one tap through hit testing.
struct TapResult {
  // Handles, not pointers: a click may destroy what it hit (a scene switch,
  // a dialog that removes itself), and results are read after the frame.
  Ref<GameObject> hitObject;  // topmost shown tap target under the point
  Ref<Button> clicked;        // the button that was clicked, if any
  std::string clickedPath;    // its object's path, taken before the click
};

// A background scene load; done once the new scene is in place.
struct AsyncLoad {
  int sceneIndex = -1;
  std::uint64_t requestedFrame = 0;
  bool isDone = false;
  bool failed = false;
};

// Owns the loaded scenes and runs the frame. One frame, in this order:
//   0. from the second frame on: the save store opens if it still waits
//      (the first frame is drawn before any database is read)
//   1. queued main-thread callbacks (Post)
//   2. input: the back key's state, then taps through hit testing
//   3. Start of components activated since the last frame
//   4. Update
//   5. routines
//   6. tweens
//   7. end of frame: destroy, then a pending scene switch
//   8. the frame's save writes commit together; a frame that saved nothing
//      then ends with the store's upkeep (SaveStore::Idle: checkpoints)
// Rendering happens after Step returns.
//
// Between steps nothing changes except through input, so a backend that
// draws only what changed may sleep until NextStepIn says the game needs its
// next step.
class Runtime {
 public:
  Runtime(const TypeRegistry& types, SceneLoader& loader, Services services);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this thread; set while one exists.
  static Runtime& Current();
  static bool HasCurrent();

  const TypeRegistry& Types() const { return types; }
  // The registered name of a component type, or its bare C++ name.
  std::string TypeName(std::type_index type) const;
  SceneLoader& Loader() { return loader; }
  Platform& GetPlatform() const { return *services.platform; }
  Sound& GetSound() const { return *services.sound; }
  // Where the services hold no store: `open` opens the save store and gives
  // it (null as there). Reading a database takes longer than the first frame
  // needs, and the loading scene reads no save, so the runtime calls it once,
  // at the start of the second step, or earlier where something asks for the
  // store first (GetSaveStore). Before Boot.
  void OpenSaveStoreLater(std::function<SaveStore*()> open) { openSave = std::move(open); }
  // The save store; one that waits to be opened is opened now, so that no
  // read finds it empty and no write is dropped.
  SaveStore* GetSaveStore();
  // The store once it is open, without opening it: for what only shows its
  // state every frame (the save notice), which a waiting store leaves as it is.
  SaveStore* OpenedSaveStore() const { return services.save; }
  // The store is not opened yet: nothing has read or written a save.
  bool SaveStoreWaiting() const { return static_cast<bool>(openSave); }
  AdSdk* GetAds() const { return services.ads; }
  Input& GetInput() { return input; }
  const FrameTime& Time() const { return time; }
  Tweener& Tweens() { return tweens; }

  // A picture the game is about to show in `image`, which may still be
  // hidden: a renderer makes it ready at that image's size ahead of time, so
  // its first frame is sharp. One at a time; an empty sprite forgets it.
  struct ExpectedPicture {
    Ref<Image> image;
    Sprite sprite;
  };
  void ExpectPicture(Image& image, Sprite sprite);
  const ExpectedPicture& Expected() const { return expected; }

  // Loads the start scene at once (its writes commit before this returns).
  // False when it failed; FatalError() then says why.
  bool Boot(int sceneIndex);
  void Step(float deltaTime);

  // When the next step is due, in seconds of game time after the last one:
  // 0 when the very next frame is (a tween runs, a routine waits for a frame,
  // work is queued), else the time to the earliest timer (a routine's wait, a
  // request below); empty when only input can change anything.
  std::optional<double> NextStepIn() const;
  // Asks for a step `seconds` of game time from now (0: the next frame). For
  // state that changes with time outside routines and tweens: an Update that
  // counts time asks again every frame it runs. A request lasts until the
  // next step begins.
  void RequestStep(double seconds);
  // While one of these lives, the game moves on every frame, as while a tween
  // runs: NextStepIn is 0, and a loop that presents only changed pictures
  // presents every display frame. For motion that changes its picture less
  // often than the display does (a frame animation holding each picture for a
  // while), so that each change lands on a display frame and the motion keeps
  // the display's rate. Kept in a routine, it ends when the routine does,
  // however that comes.
  class EveryFrameHold {
   public:
    explicit EveryFrameHold(Runtime& runtime) : runtime(runtime) { ++runtime.everyFrameHolds; }
    ~EveryFrameHold() { --runtime.everyFrameHolds; }
    EveryFrameHold(const EveryFrameHold&) = delete;
    EveryFrameHold& operator=(const EveryFrameHold&) = delete;

   private:
    Runtime& runtime;
  };
  bool EveryFrameHeld() const { return everyFrameHolds > 0; }

  // Scene switching: replaces every loaded scene except the objects kept alive
  // across loads. LoadScene completes at the end of the current frame.
  // LoadSceneAsync spreads the work over the ends of the next three frames:
  // the new scene's files are parsed, then its objects built, then it
  // replaces the loaded scenes; the scenes loaded now run until then.
  void LoadScene(int index);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
  // Says scene `index` is likely loaded soon (a button that fades the screen
  // out before loading it): the ends of the next two frames parse its files
  // and build its objects, and the load that asks for it then (either kind)
  // only swaps it in. Nothing of it runs before that load.
  void PrepareScene(int index);
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }
  Scene& PersistentScene() { return *persistent; }
  // The number of the scene loaded last, or -1.
  int ActiveSceneIndex() const;

  // A new empty root object in the active scene.
  GameObject& CreateObject(std::string name);

  // Objects in drawing order: scenes in load order, then the persistent one;
  // depth first within each.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;
  template <typename T>
  T* FindObjectOfType() const;
  GameObject* FindPath(std::string_view path) const;

  TapResult HitTest(Vec2 canvasPoint) const;
  // Hit tests and clicks; what the taps phase does for each queued tap.
  TapResult Tap(Vec2 canvasPoint);
  const std::vector<TapResult>& LastFrameTaps() const { return lastTaps; }

  // Runs `fn` on the main thread at the start of the next frame. Safe from any
  // thread; a loop asleep between steps is woken for it (OnPosted).
  void Post(std::function<void()> fn);
  // What wakes the main thread's loop after a Post, called on the posting
  // thread; the backend that runs the loop sets it.
  void OnPosted(std::function<void()> wake);

  // A scene that failed to load mid-game stops the program with this message.
  const std::optional<std::string>& FatalError() const { return fatal; }

  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;

 private:
  friend class GameObject;
  friend class Component;
  struct RoutineEntry {
    Ref<GameObject> owner;
    Routine::Handle handle;
    bool running = false;
    bool cancelled = false;
  };

  void QueueStart(Component& c);
  void RegisterUpdate(Component& c);
  void UnregisterUpdate(Component& c);
  void QueueDestroy(GameObject& o);
  void StartRoutineOn(GameObject& owner, Routine routine);
  void StopRoutinesOf(const GameObject& owner);
  void StepRoutines();
  bool AdvanceRoutine(RoutineEntry& entry, Routine::Handle node);
  void ArmWaits(Routine::Handle h);
  void FinishEntry(RoutineEntry& entry);
  void RunStarts();
  void RunUpdates();
  void EndOfFrame();
  // Replaces the loaded scenes with `built`; false (and FatalError) when it
  // holds errors instead of objects.
  bool SwitchTo(int index, BuiltScene built);
  void MoveToPersistent(GameObject& root);
  GameObject* AttachRoot(std::unique_ptr<GameObject> root, Scene& scene);

  const TypeRegistry& types;
  SceneLoader& loader;
  Services services;
  std::function<SaveStore*()> openSave;  // while the store waits to be opened
  FrameTime time;
  Input input;
  ExpectedPicture expected;
  Tweener tweens;

  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  std::vector<Ref<Component>> startQueue;
  std::vector<Ref<Component>> updateList;
  bool updateListDirty = false;
  std::vector<Ref<GameObject>> destroyQueue;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::vector<TapResult> lastTaps;
  std::optional<int> pendingScene;
  struct BackgroundLoad;
  BackgroundLoad* Prepared(int index);
  // The prepared scene `index` as far as it got, completed; else a new build.
  BuiltScene TakePrepared(int index);
  std::vector<std::unique_ptr<BackgroundLoad>> backgroundLoads;
  mutable std::mutex postMutex;
  std::vector<std::function<void()>> posted;
  std::function<void()> wakeOnPost;
  std::optional<std::string> fatal;
  int everyFrameHolds = 0;
  std::optional<double> requestedStep;  // game time
  bool inFrame = false;
};

template <typename T>
T* Runtime::FindObjectOfType() const {
  T* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (found || !o.ActiveInHierarchy()) return;
    found = o.GetComponent<T>();
  });
  return found;
}

template <typename T>
T* FindObjectOfType() {
  return Runtime::Current().FindObjectOfType<T>();
}

}  // namespace engine
