/*
 * Checks how scene files become objects, and what is reported when they cannot. Good scenes go
 * through Boot and are then inspected or tapped; broken ones are mostly given straight to the
 * loader, whose error texts are compared with the expected file, object path and reason. The Probe
 * component is the common target: its registered fields span numbers, text, an enum and
 * references, and its methods count calls or destroy their own object, so that button bindings
 * have something visible to act on.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace {

enum class Mood { Calm, Angry };

class Probe : public engine::Component {
 public:
  // The names given here are the keys and method names that scene files use. Only "label" is
  // required, so every Probe in a valid scene must set it, while the other fields may be left out.
  static void Register(engine::TypeRegistry& r) {
    r.Add<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("ratio", &Probe::ratio)
        .Field("label", &Probe::label, engine::FieldFlag::Required)
        .Field("mood", &Probe::mood)
        .Field("other", &Probe::other)
        .Field("image", &Probe::image)
        .Field("targets", &Probe::targets)
        .Method("Poke", &Probe::Poke)
        .Method("PokeBy", &Probe::PokeBy)
        .Method("Vanish", &Probe::Vanish);
  }
  // Destroys the object from inside its own button's click, so the click is still being handled
  // when its object is marked to go.
  void Vanish() { gameObject().Destroy(); }
  void Poke() { ++pokes; }
  void PokeBy(std::int32_t n) { pokes += n; }

  // Not zero, so a field the loader left alone can be told from one it cleared.
  std::int32_t count = 7;
  float ratio = 0.5f;
  std::string label;
  Mood mood = Mood::Calm;
  engine::Ref<engine::GameObject> other;
  engine::Ref<engine::Image> image;
  std::vector<engine::Ref<engine::GameObject>> targets;
  int pokes = 0;
};

}  // namespace

// The unnamed namespace is closed around this specialisation because C++ accepts it only in a
// namespace that encloses engine::EnumTraits. The type name and entry names given here are what a
// scene may write and what the error message for "Sad" quotes.
template <>
struct engine::EnumTraits<Mood> {
  static constexpr std::string_view name = "Mood";
  static std::span<const EnumEntry<Mood>> Entries() {
    // Static storage, because the returned span only points at the entries and must remain valid
    // after the call.
    static constexpr std::array<EnumEntry<Mood>, 2> entries{{{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}}};
    return entries;
  }
};

namespace {

class SceneLoaderTest : public testing_support::EngineTest {
 protected:
  void RegisterTestTypes(engine::TypeRegistry& r) override { Probe::Register(r); }

  // Builds without switching the runtime to the scene and passes on the error list alone. Each
  // call overwrites the same file, so File() names the source of every message returned here.
  std::vector<std::string> Errors(const std::string& sceneText) {
    content.Write("scenes/bad.json", sceneText);
    auto built = loader->BuildFile(*runtime, "scenes/bad.json");
    return built.errors;
  }
  // Normalised to the spelling the loader's messages use, since the tests compare whole strings.
  std::string File() const { return (content.path / "scenes/bad.json").lexically_normal().string(); }
};

TEST_F(SceneLoaderTest, ReferencesMayPointForwardAndUnsetFieldsKeepTheirDefaults) {
  // A refers to /B and /B/C, which come later in the file, so references can only be resolved once
  // all objects exist. "count" and "ratio" are left out on purpose.
  WriteScenes({R"({"name": "s", "objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a", "mood": "Angry", "other": "/B/C", "image": "/B",
                                  "targets": ["/B", "/B/C"]}]},
    {"name": "B", "components": [{"type": "Image", "sprite": "art/b.svg"}],
     "children": [{"name": "C", "rect": [10, 20, 100, 50]}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  auto* probe = runtime->FindPath("/A")->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->mood, Mood::Angry);
  EXPECT_EQ(probe->other.Get(), runtime->FindPath("/B/C"));
  EXPECT_EQ(probe->image->sprite.id, "art/b.svg");
  ASSERT_EQ(probe->targets.size(), 2u);
  EXPECT_EQ(probe->targets[1].Get(), runtime->FindPath("/B/C"));
  // "rect" is measured from the parent's top-left corner; positions are centres.
  const engine::Vec3 c = runtime->FindPath("/B/C")->transform().Position();
  // The left edge 10 plus half the width 100 gives 60; the top edge 20 plus half the height 50
  // gives 45.
  EXPECT_FLOAT_EQ(c.x, 60);
  EXPECT_FLOAT_EQ(c.y, 45);
}

TEST_F(SceneLoaderTest, ButtonsCallTheirBoundMethodEvenOnAnInactiveTarget) {
  WriteScenes({R"({"name": "s", "objects": [
    {"name": "Target", "active": false, "components": [{"type": "Probe", "label": "t"}]},
    {"name": "Spot", "rect": [0, 0, 100, 100], "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Target", "method": "Poke"},
                                     {"target": "/Target", "type": "Probe", "method": "PokeBy", "arg": 10}]}]},
    {"name": "Cover", "rect": [50, 50, 100, 100], "components": [{"type": "Image"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  auto* probe = runtime->FindPath("/Target")->GetComponent<Probe>();
  // The point lies on Spot alone. Poke adds 1 and PokeBy adds its "arg" of 10, hence 11; the first
  // binding gives no "type" and is found by its method name.
  EXPECT_NE(runtime->Tap({10, 10}).clicked, nullptr);
  EXPECT_EQ(probe->pokes, 11);
  // The cover lies on top of the spot's lower right corner: it takes the tap.
  EXPECT_EQ(runtime->Tap({80, 80}).clicked, nullptr);
  EXPECT_EQ(probe->pokes, 11);
}

TEST_F(SceneLoaderTest, AClickThatDestroysItsOwnButtonLeavesAReadableResult) {
  WriteScenes({R"({"name": "s", "objects": [
    {"name": "Spot", "rect": [0, 0, 100, 100], "components": [{"type": "Image"}, {"type": "Probe", "label": "p"},
      {"type": "Button", "onClick": [{"target": "/Spot", "method": "Vanish"}]}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  // Queued instead of tapped directly, so the click is handled within the frame and its result is
  // read after the object has gone.
  runtime->GetInput().QueueTap({50, 50});
  Frames(1);
  ASSERT_EQ(runtime->LastFrameTaps().size(), 1u);
  const engine::TapResult& tap = runtime->LastFrameTaps().front();
  // The path is kept as text and so outlasts the button, while the reference beside it turns null.
  EXPECT_EQ(tap.clickedPath, "/Spot");
  EXPECT_EQ(tap.clicked.Get(), nullptr) << "the button went at the end of the frame";
  EXPECT_EQ(runtime->FindPath("/Spot"), nullptr);
}

TEST_F(SceneLoaderTest, BrokenScenesNameFileWhereAndWhat) {
  struct Case {
    const char* scene;
    std::string message;  // after "<file>: "
  };
  // Each scene has one fault, and the message gives the object path, then the component and field
  // where there is one. An object without a name is shown by its index, as in "/[0]". The last
  // include starts in scenes/: one step up is the content folder, two steps up is outside it.
  const std::vector<Case> cases = {
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "/A/Nope: unknown component type \"Nope\""},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "x", "colour": 1}]}]})",
       "/A/Probe.colour: unknown field of Probe"},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "x", "count": "many"}]}]})",
       "/A/Probe.count: expected an integer, got a string"},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "x", "mood": "Sad"}]}]})",
       "/A/Probe.mood: \"Sad\" is not a Mood"},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "x", "other": "/B"}]}]})",
       "/A/Probe.other: no object named \"/B\""},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "x", "image": "/A"}]}]})",
       "/A/Probe.image: object \"/A\" has no Image"},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})",
       "/A/Probe.label: missing required field"},
      {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Button",
           "onClick": [{"target": "/A", "method": "Poke"}]}]}]})",
       "/A/Button.onClick[0].method: no component of \"/A\" has a method \"Poke\""},
      {R"({"name": "s", "objects": [{"name": "A", "colour": 3}]})", "/A: unknown object key \"colour\""},
      {R"({"name": "s", "objects": [{"name": "A"}, {"name": "A"}]})", "/A: two objects share this path"},
      {R"({"name": "s", "objects": [{"children": []}]})", "/[0]: an object needs a \"name\""},
      {R"({"name": "s", "objects": [{"name": "A", "children": [{"include": "../../outside.json"}]}]})",
       "/A/[0]: include \"../../outside.json\" leaves the content folder"},
  };
  for (const auto& c : cases) {
    const auto errors = Errors(c.scene);
    ASSERT_FALSE(errors.empty()) << c.scene;
    // Only the first error is compared; a scene may report more after it. The check for an empty
    // list must come first, as front() on an empty vector is undefined.
    EXPECT_EQ(errors.front(), File() + ": " + c.message) << c.scene;
  }
}

TEST_F(SceneLoaderTest, MalformedJsonGivesLineAndColumn) {
  // The stray comma after "A" is on the third line of this text, hence the ":3:" below.
  const auto errors = Errors("{\"name\": \"s\",\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]}");
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 tests for a prefix: it returns 0 only if the message starts that way.
  // The column follows the second colon and is left open.
  EXPECT_EQ(errors[0].rfind(File() + ":3:", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("malformed JSON"), std::string::npos) << errors[0];
}

// An included file is a bare list or, as generators write it, the list beside
// a "generated" note; a scene file may carry the note too.
TEST_F(SceneLoaderTest, IncludedFilesJoinTheTreeAndTheirErrorsNameThem) {
  content.Write("scenes/area.json", R"({"generated": "by a script", "objects": [
                                         {"name": "Inner", "components": [{"type": "Probe", "label": "i"}]}]})");
  content.Write("scenes/broken_area.json", R"([{"name": "Inner", "components": [{"type": "Probe"}]}])");
  WriteScenes({R"({"generated": "by a script", "name": "s",
                   "objects": [{"name": "Outer", "children": [{"include": "area.json"}]}]})",
               R"({"name": "s", "objects": [{"name": "Outer", "children": [{"include": "broken_area.json"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  EXPECT_NE(runtime->FindPath("/Outer/Inner"), nullptr);
  // Builds the second scene directly while the first stays current. The error names the included
  // file, yet its object path runs from the root of the including scene, through Outer.
  auto built = loader->Build(*runtime, 1);
  ASSERT_EQ(built.errors.size(), 1u);
  EXPECT_EQ(built.errors[0], (content.path / "scenes/broken_area.json").string() + ": /Outer/Inner/Probe.label: missing required field");
}

TEST_F(SceneLoaderTest, AFailedLoadRunsNothingAndKeepsTheCurrentScene) {
  WriteScenes({R"({"name": "good", "objects": [{"name": "Keep"}]})",
               R"({"name": "bad", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "p"},
                                                                         {"type": "Nope"}]}]})"});
  ASSERT_TRUE(runtime->Boot(0));
  runtime->LoadScene(1);
  // The load is carried out at the end of this frame, so the error cannot be seen before it.
  Frames(1);
  ASSERT_TRUE(runtime->FatalError().has_value());
  EXPECT_NE(runtime->FatalError()->find("unknown component type \"Nope\""), std::string::npos);
  EXPECT_NE(runtime->FindPath("/Keep"), nullptr);
  // The Probe on A is valid and only its second component is unknown, but the object is not kept
  // in part: one error discards the whole scene.
  EXPECT_EQ(runtime->FindPath("/A"), nullptr);
}

}  // namespace
