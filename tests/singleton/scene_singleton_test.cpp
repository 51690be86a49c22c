/*
 * Boots small JSON scenes and checks which copy of a SceneSingleton component survives, when one
 * is created and when a lookup leaves things alone. The components count their own wake-ups,
 * starts, updates and pings, and the tests read those counters after running a frame or two.
 * RegisterTestTypes() gives the type names that the JSON uses. The signal in SharedBus is static
 * and outlives each test's runtime, so the tests that boot a Survivor clear it at their end. The
 * last fixture checks typed reads and key lookups through EasySaveManager on a temporary save
 * store.
 */
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/save/save_store.h"
#include "game/state/easy_save_manager.h"
#include "game/state/scene_singleton.h"
#include "tests/support/engine_fixture.h"

namespace {

// Something scene-wide that other objects' handlers live on.
struct SharedBus {
  static inline engine::Event<> ping;
};

class Survivor : public SceneSingleton<Survivor> {
 public:
  // Each copy asks for updates here, before it is known which one is the duplicate.
  Survivor() { WantUpdate(); }
  std::string tag;
  int starts = 0, updates = 0, derivedWakes = 0, pings = 0;
  void Ping() { ++pings; }

 protected:
  void Awake() override {
    SceneSingleton::Awake();
    ++derivedWakes;  // runs on a duplicate too
    // Asked only after the base Awake() has run. Without the check the doomed copy would also bind
    // itself to the static signal, which outlives it.
    if (!IsDuplicate()) ping = SharedBus::ping.Connect(engine::Event<>::Handler::Bind(this, &Survivor::Ping));
  }
  void Start() override { ++starts; }
  void Update() override { ++updates; }

 private:
  // Stays unassigned on a duplicate, since Awake() connects only the kept copy.
  engine::ScopedConnection ping;
};

class SceneBound : public SceneSingleton<SceneBound> {
 protected:
  void Awake() override {
    // Set before the base call, so it is already false while the base Awake() runs.
    dontDestroyObject = false;
    SceneSingleton::Awake();
  }
};

class Early : public SceneSingleton<Early> {
 public:
  bool sawOther = false;
};
class Looker : public engine::Component {
 protected:
  // The result is dropped on purpose: the lookup itself is what the test needs.
  void Awake() override { Early::Instance(); }  // before Early's own wake-up
};

class SingletonTest : public testing_support::EngineTest {
 protected:
  void RegisterTestTypes(engine::TypeRegistry& r) override {
    r.Add<Survivor>("Survivor").Field("tag", &Survivor::tag);
    r.Add<SceneBound>("SceneBound");
    r.Add<Early>("Early");
    r.Add<Looker>("Looker");
  }
};

TEST_F(SingletonTest, TheFirstCopyOfAKeptSingletonSurvivesLaterScenes) {
  WriteScenes({R"({"name": "one", "objects": [{"name": "Fader", "components": [{"type": "Survivor", "tag": "first"}]}]})",
               R"({"name": "two", "objects": [{"name": "Fader", "components": [{"type": "Survivor", "tag": "second"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  Frames(1);
  runtime->LoadScene(1);
  Frames(2);
  int copies = 0;
  runtime->ForEachObject([&](engine::GameObject& o) { copies += o.GetComponent<Survivor>() != nullptr; });
  EXPECT_EQ(copies, 1);
  ASSERT_TRUE(Survivor::Exists());
  EXPECT_EQ(Survivor::Instance()->tag, "first");
  // Still 1 after the second scene: the kept copy must not be started again.
  EXPECT_EQ(Survivor::Instance()->starts, 1);
  // The doomed copy woke (its own wake-up ran) but left no handler behind.
  SharedBus::ping.Invoke();
  EXPECT_EQ(Survivor::Instance()->pings, 1);
  SharedBus::ping.Clear();
}

TEST_F(SingletonTest, ADuplicateNeverStartsOrUpdates) {
  WriteScenes({R"({"name": "one", "objects": [
    {"name": "A", "components": [{"type": "Survivor", "tag": "a"}]},
    {"name": "B", "components": [{"type": "Survivor", "tag": "b"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  // Found before the first frame, while the duplicate still exists; its wake-up has already run
  // during Boot().
  auto* b = runtime->FindPath("/B")->GetComponent<Survivor>();
  EXPECT_EQ(b->derivedWakes, 1);
  // A raw pointer would dangle after the frame, whereas the Ref can be tested once the object is
  // gone.
  engine::Ref<Survivor> bRef(b);
  Frames(1);
  EXPECT_FALSE(bRef) << "the duplicate's object goes at the end of the frame";
  EXPECT_EQ(Survivor::Instance()->tag, "a");
  EXPECT_EQ(Survivor::Instance()->updates, 1);
  SharedBus::ping.Clear();
}

TEST_F(SingletonTest, ExistsAfterItsSceneWentIsFalseAndCreatesNothing) {
  WriteScenes({R"({"name": "one", "objects": [{"name": "S", "components": [{"type": "SceneBound"}]}]})",
               R"({"name": "two", "objects": []})"});
  ASSERT_TRUE(runtime->Boot(0));
  EXPECT_TRUE(SceneBound::Exists());
  runtime->LoadScene(1);
  Frames(1);
  // Exists() must not create a copy the way Instance() does; the object count of 0 below proves
  // it.
  EXPECT_FALSE(SceneBound::Exists());
  int objects = 0;
  runtime->ForEachObject([&](engine::GameObject&) { ++objects; });
  EXPECT_EQ(objects, 0);
}

TEST_F(SingletonTest, InstanceWithNoSceneCopyCreatesOneNamedAfterTheClass) {
  WriteScenes({R"({"name": "one", "objects": []})"});
  ASSERT_TRUE(runtime->Boot(0));
  SceneBound* made = SceneBound::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().Name(), "SceneBound");
  EXPECT_EQ(SceneBound::Instance(), made);
}

TEST_F(SingletonTest, ALookupBeforeTheObjectsOwnWakeUpDoesNotMakeItDestroyItself) {
  WriteScenes({R"({"name": "one", "objects": [{"name": "L", "components": [{"type": "Looker"}]},
                                              {"name": "E", "components": [{"type": "Early"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  Frames(1);
  ASSERT_NE(runtime->FindPath("/E"), nullptr);
  EXPECT_EQ(Early::Instance()->gameObject().Path(), "/E");
}

class SaveAccessTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The store is opened and handed over before the base SetUp() runs, so it is in place by then.
    saveStore = engine::SaveStore::Open(saves.path);
    store = saveStore.get();
    EngineTest::SetUp();
  }
  // Declared before saveStore, so it is destroyed after it and the directory outlasts the open
  // store.
  testing_support::TempDir saves;
  std::unique_ptr<engine::SaveStore> saveStore;
};

TEST_F(SaveAccessTest, LoadGivesTheDefaultForWhatWasNeverSavedOrSavedAsAnotherType) {
  // Load() takes key, file, default, while Save() takes key, value, file. The default is true here
  // and false for the saved flag below, so neither result can be a plain fallback to the wrong
  // value.
  EXPECT_TRUE(EasySaveManager::Load<bool>("never", "Progress", true));
  EXPECT_FALSE(EasySaveManager::KeyExists("never", "NoSuchFile"));
  EasySaveManager::Save<bool>("flag", true, "Progress");
  EasySaveManager::Save<std::vector<std::int32_t>>("list", {1, -1, 3}, "Progress");
  EXPECT_TRUE(EasySaveManager::KeyExists("flag", "Progress"));
  EXPECT_FALSE(EasySaveManager::KeyExists("flag", "Collection"));
  EXPECT_TRUE(EasySaveManager::Load<bool>("flag", "Progress", false));
  EXPECT_EQ(EasySaveManager::Load<std::vector<std::int32_t>>("list", "Progress", {}), (std::vector<std::int32_t>{1, -1, 3}));
  // A value is read back only as the type it was saved with.
  EXPECT_EQ(EasySaveManager::Load<std::int32_t>("flag", "Progress", 42), 42);
}

}  // namespace
