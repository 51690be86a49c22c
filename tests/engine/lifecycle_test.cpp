/*
 * Runs an engine runtime one frame at a time and compares the order of component callbacks with an
 * expected list. Scenes are written as JSON, Boot or a load builds them, and the Recorder
 * components in them append a line per callback to one trace, which a test empties with Take
 * between steps. Frames(n) moves time on, so what stands in the trace before and after it tells
 * immediate effects from those that wait for a frame. The later tests use the same trace to pin
 * down when the save store opens, when destroyed objects go, and in which frame a scene load
 * switches.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/save/save_store.h"
#include "tests/support/engine_fixture.h"

namespace {

using Trace = std::vector<std::string>;

// Appends "Awake A", "OnEnable A", ... to a trace shared by the test.
class Recorder : public engine::Component {
 public:
  Recorder() { WantUpdate(); }
  // Static because the runtime itself creates the Recorders of a scene, so a test cannot hand each
  // one a pointer. The callbacks use it unchecked: it must be set before the first Recorder wakes.
  static inline Trace* trace = nullptr;
  // From a scene file this is filled in before Awake, so "Awake A" carries its name. With
  // AddComponent on an active object Awake comes first and still sees an empty label.
  std::string label;
  // When set, these run on Awake (to show a step that changes the tree) and
  // on Start (the object's first frame).
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onStart;

 protected:
  void Awake() override {
    // Recorded ahead of the hook, so the entry stands before whatever the hook causes, even when
    // the hook hides the object.
    trace->push_back("Awake " + label);
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { trace->push_back("OnEnable " + label); }
  void Start() override {
    trace->push_back("Start " + label);
    if (onStart) onStart(*this);
  }
  void Update() override { trace->push_back("Update " + label); }
  void OnDisable() override { trace->push_back("OnDisable " + label); }
  void OnDestroy() override { trace->push_back("OnDestroy " + label); }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each test has its own fixture object and so its own trace; the static pointer has to be
    // moved to it every time, before Boot creates any Recorder.
    Recorder::trace = &trace;
  }
  // Makes the type name and its "label" key known to the scene loader; without it the JSON below
  // could not name a Recorder.
  void RegisterTestTypes(engine::TypeRegistry& r) override { r.Add<Recorder>("Recorder").Field("label", &Recorder::label); }
  // Hands the entries over and leaves the trace empty, so each expectation covers only what
  // happened since the previous Take.
  Trace Take() { return std::exchange(trace, {}); }
  // The store the runtime opens when it asks (OpenSaveStoreLater), on `saves`.
  void OpenStoreLater() {
    // The runtime gets a bare pointer while `opened` keeps the ownership, so the runtime must be
    // gone before `opened` is reset. The callback leaves its own trace entry, which shows where
    // between the component callbacks the opening falls.
    runtime->OpenSaveStoreLater([this] {
      trace.push_back("open store");
      opened = engine::SaveStore::Open(saves.path, "t.db");
      return opened.get();
    });
  }
  Trace trace;
  // Declared before `opened`: members are destroyed in reverse order, so the store closes before
  // its folder object goes.
  testing_support::TempDir saves;
  std::unique_ptr<engine::SaveStore> opened;
};

TEST_F(LifecycleTest, SceneLoadWakesActiveObjectsThenStartsBeforeTheFirstUpdate) {
  WriteScenes({R"({"name": "s", "objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "A"}],
     "children": [{"name": "B", "components": [{"type": "Recorder", "label": "B"}]},
                  {"name": "C", "active": false, "components": [{"type": "Recorder", "label": "C"}]}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  // Awake and OnEnable run as a pair for each object, parent before child, already inside Boot. C
  // is inactive and leaves no entry.
  EXPECT_EQ(Take(), (Trace{"Awake A", "OnEnable A", "Awake B", "OnEnable B"}));
  Frames(1);
  // Both Starts come before the first Update, rather than each object running Start and Update in
  // turn.
  EXPECT_EQ(Take(), (Trace{"Start A", "Start B", "Update A", "Update B"}));

  // The inactive object wakes when first shown, and starts on the next frame.
  runtime->FindPath("/A/C")->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"Awake C", "OnEnable C"}));
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"Start C", "Update A", "Update B", "Update C"}));

  // Hiding the parent disables the whole subtree at once, without waiting for a frame; the empty
  // trace after the next frame shows that the Updates stop too.
  runtime->FindPath("/A")->SetActive(false);
  EXPECT_EQ(Take(), (Trace{"OnDisable A", "OnDisable B", "OnDisable C"}));
  Frames(1);
  EXPECT_EQ(Take(), Trace{});
  runtime->FindPath("/A")->SetActive(true);
  // Only OnEnable repeats: an object wakes once, however often it is hidden and shown.
  EXPECT_EQ(Take(), (Trace{"OnEnable A", "OnEnable B", "OnEnable C"}));
}

// The first frame is drawn before any database is read: the store opens as
// the second step begins, once.
TEST_F(LifecycleTest, TheSaveStoreOpensAsTheSecondStepBeginsWhenTheFirstFrameAsksNothingOfIt) {
  WriteScenes({R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}]}]})"});
  OpenStoreLater();
  ASSERT_TRUE(runtime->Boot(0));
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"Awake A", "OnEnable A", "Start A", "Update A"}));
  EXPECT_TRUE(runtime->SaveStoreWaiting());
  EXPECT_EQ(runtime->OpenedSaveStore(), nullptr) << "looking at it opens nothing";
  // Two frames give one "open store" and two Updates, so the store opens ahead of the second
  // frame's Update and the third frame does not open it again.
  Frames(2);
  EXPECT_EQ(Take(), (Trace{"open store", "Update A", "Update A"}));
  EXPECT_FALSE(runtime->SaveStoreWaiting());
  ASSERT_NE(runtime->OpenedSaveStore(), nullptr);
  EXPECT_EQ(runtime->GetSaveStore(), opened.get());
}

// A save in the first frame (a tap there) opens the store at once, is part
// of that frame's commit, and is there after a restart.
TEST_F(LifecycleTest, ASaveInTheFirstFrameOpensTheStoreThereAndIsKept) {
  WriteScenes({R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder", "label": "A"}]}]})"});
  OpenStoreLater();
  ASSERT_TRUE(runtime->Boot(0));
  // Set after Boot, because the Recorder does not exist earlier, and before the first frame,
  // because Start runs there.
  runtime->FindPath("/A")->GetComponent<Recorder>()->onStart = [this](Recorder&) {
    // GetSaveStore is what triggers the opening here, so "open store" lands between "Start A" and
    // the result of the write. Queued means the write joined the frame's commit.
    const engine::WriteResult result = runtime->GetSaveStore()->Write("progress", "k", "int", "7");
    trace.push_back(result == engine::WriteResult::Queued ? "queued with the frame" : "written alone");
  };
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"Start A", "open store", "queued with the frame", "Update A"}));
  // One frame was enough to commit the queued write.
  EXPECT_TRUE(opened->AllDurable());
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"Update A"})) << "opened once";

  // The runtime goes first since it holds the bare pointer, then the store. Only after both are
  // closed does the new Open show what really reached the disk.
  runtime.reset();
  opened.reset();
  const auto again = engine::SaveStore::Open(saves.path, "t.db");
  ASSERT_NE(again, nullptr);
  const auto kept = again->Read("progress", "k");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->payload, "7");
}

// Where no store can be had the saves are dropped as without one; the
// runtime does not ask again.
TEST_F(LifecycleTest, AStoreThatCannotBeHadIsAskedForOnce) {
  int asked = 0;
  runtime->OpenSaveStoreLater([&]() -> engine::SaveStore* {
    ++asked;
    return nullptr;
  });
  Frames(3);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(runtime->SaveStoreWaiting());
  // In the test above this call opened the store; after a failed attempt it returns null and
  // leaves the count at 1.
  EXPECT_EQ(runtime->GetSaveStore(), nullptr);
  EXPECT_EQ(asked, 1);
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
  engine::GameObject& o = runtime->CreateObject("X");
  o.AddComponent<Recorder>()->label = "X";
  // (AddComponent ran Awake with an empty label; rename for the rest of the trace.)
  Take();
  engine::Ref<engine::GameObject> ref(&o);
  // Lets Start and the first Update pass, so that the trace after Destroy holds nothing but the
  // effects of Destroy.
  Frames(1);
  Take();
  o.Destroy();
  // Destroy only marks the object: the reference still finds it until the frame ends.
  EXPECT_TRUE(ref);
  Frames(1);
  // An object on its way out gets no further per-frame step.
  EXPECT_EQ(Take(), (Trace{"OnDisable X", "OnDestroy X"}));
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AStepThatHidesItsOwnObjectEndsTheActivationSafely) {
  engine::GameObject& parent = runtime->CreateObject("P");
  // Hidden first, so that AddComponent does not wake the components and their labels and hook are
  // in place when they do wake.
  parent.SetActive(false);
  auto* first = parent.AddComponent<Recorder>();
  first->label = "P1";
  first->onAwake = [](Recorder& r) { r.gameObject().SetActive(false); };
  parent.AddComponent<Recorder>()->label = "P2";
  parent.CreateChild("Child").AddComponent<Recorder>()->label = "Child";
  parent.SetActive(true);
  // The hook hides the parent in the middle of its activation: P1 gets no OnEnable, and P2 and the
  // child are not woken at all.
  EXPECT_EQ(Take(), (Trace{"Awake P1"}));
  EXPECT_FALSE(parent.ActiveSelf());
  parent.SetActive(true);
  // The second activation takes up where the first broke off. P1 has woken already, so its hook
  // does not run again and cannot hide the parent a second time.
  EXPECT_EQ(Take(), (Trace{"OnEnable P1", "Awake P2", "OnEnable P2", "Awake Child", "OnEnable Child"}));
}

TEST_F(LifecycleTest, ARefToADestroyedObjectStaysAbsentWhenAnotherTakesItsPlace) {
  engine::Ref<engine::GameObject> old(&runtime->CreateObject("Old"));
  old->Destroy();
  Frames(1);
  // Same name as the destroyed object: a reference follows the object it was made from, not
  // whatever now bears the name.
  engine::GameObject& fresh = runtime->CreateObject("Old");
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_TRUE(engine::Ref<engine::GameObject>(&fresh));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneLoad) {
  WriteScenes({R"({"name": "one", "objects": [{"name": "Keep", "components": [{"type": "Recorder", "label": "K"}]},
                                               {"name": "Drop", "components": [{"type": "Recorder", "label": "D"}]}]})",
               R"({"name": "two", "objects": [{"name": "New", "components": [{"type": "Recorder", "label": "N"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  runtime->FindPath("/Keep")->DontDestroyOnLoad();
  Frames(1);
  Take();
  runtime->LoadScene(1);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 0) << "a load completes at the end of the frame";
  Frames(1);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 1);
  // The old scene still gets its Update in the frame of the switch, then D is torn down, then N
  // wakes. K has no OnDisable or second Awake, as it is carried over untouched.
  EXPECT_EQ(Take(), (Trace{"Update K", "Update D", "OnDisable D", "OnDestroy D", "Awake N", "OnEnable N"}));
  EXPECT_NE(runtime->FindPath("/Keep"), nullptr);
  EXPECT_EQ(runtime->FindPath("/Drop"), nullptr);
}

TEST_F(LifecycleTest, ABackgroundLoadParsesThenBuildsThenSwitchesWhileTheOldSceneRuns) {
  content.Write("scenes/part.json", R"([{"name": "New", "components": [{"type": "Recorder", "label": "N"}]}])");
  WriteScenes({R"({"name": "one", "objects": [{"name": "Old", "components": [{"type": "Recorder", "label": "O"}]}]})",
               R"({"name": "two", "objects": [{"name": "Top", "children": [{"include": "part.json"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  Frames(1);
  Take();
  // Requested inside a frame, as a routine would.
  std::shared_ptr<engine::AsyncLoad> load;
  // The lambda writes to `load` when the posted call runs in the next frame, so `load` is null
  // until then and has to outlive the frame.
  runtime->Post([&] { load = runtime->LoadSceneAsync(1); });
  Frames(2);
  ASSERT_TRUE(load);
  // Parsed by now, the included file too: what the files say later is not
  // what gets built.
  content.Write("scenes/s1.json", "not a scene");
  content.Write("scenes/part.json", "[]");
  Frames(1);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 0);
  EXPECT_EQ(Take(), (Trace{"Update O", "Update O", "Update O"})) << "built, but nothing of it has woken";
  // The fourth frame since the request makes the switch, after the old scene's last Update.
  Frames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_FALSE(load->failed);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 1);
  EXPECT_EQ(Take(), (Trace{"Update O", "OnDisable O", "OnDestroy O", "Awake N", "OnEnable N"}));
  EXPECT_NE(runtime->FindPath("/Top/New"), nullptr);
}

TEST_F(LifecycleTest, APreparedSceneIsBuiltAheadAndALoadOnlySwapsItIn) {
  WriteScenes({R"({"name": "one", "objects": [{"name": "Old", "components": [{"type": "Recorder", "label": "O"}]}]})",
               R"({"name": "two", "objects": [{"name": "New", "components": [{"type": "Recorder", "label": "N"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  Frames(1);
  Take();
  runtime->PrepareScene(1);
  EXPECT_EQ(runtime->NextStepIn(), 0.0) << "preparing is work for the coming frames";
  // Two frames finish the preparation. The file can then be spoilt, because the later load does
  // not read it again.
  Frames(2);
  EXPECT_FALSE(runtime->NextStepIn().has_value()) << "a prepared scene keeps no loop awake";
  content.Write("scenes/s1.json", "not a scene");
  Frames(3);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 0);
  // Five Updates for the 2 + 3 frames, and no entry of N: a prepared scene stays asleep.
  EXPECT_EQ(Take(), (Trace{"Update O", "Update O", "Update O", "Update O", "Update O"}));
  // Still at the end of the frame that asks, as any load.
  runtime->LoadScene(1);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 0);
  Frames(1);
  EXPECT_EQ(runtime->ActiveSceneIndex(), 1);
  EXPECT_FALSE(runtime->FatalError().has_value()) << "the scene as it was read ahead";
  EXPECT_EQ(Take(), (Trace{"Update O", "OnDisable O", "OnDestroy O", "Awake N", "OnEnable N"}));
}

TEST_F(LifecycleTest, ABackgroundLoadOfABrokenSceneFailsAndKeepsTheOldOne) {
  WriteScenes({R"({"name": "one", "objects": [{"name": "Old", "components": [{"type": "Recorder", "label": "O"}]}]})",
               R"({"name": "two", "objects": [{"name": "Top", "children": [{"include": "missing.json"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  std::shared_ptr<engine::AsyncLoad> load;
  runtime->Post([&] { load = runtime->LoadSceneAsync(1); });
  // The frame count is not the point here, so the loop waits for the end of the load but gives up
  // after 10 frames instead of hanging. `load` is tested first because it is null until the posted
  // call has run.
  for (int frame = 0; frame < 10 && !(load && load->isDone); ++frame) Frames(1);
  ASSERT_TRUE(load && load->isDone);
  EXPECT_TRUE(load->failed);
  ASSERT_TRUE(runtime->FatalError().has_value());
  EXPECT_NE(runtime->FatalError()->find("missing.json: cannot be read"), std::string::npos) << *runtime->FatalError();
  EXPECT_EQ(runtime->ActiveSceneIndex(), 0);
  EXPECT_NE(runtime->FindPath("/Old"), nullptr);
}

}  // namespace
