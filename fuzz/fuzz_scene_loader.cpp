// The scene loader over arbitrary bytes, with every type the game registers:
// the input is a scene file (and, separately, a scene list). Whatever the
// bytes, a build answers with objects or with errors, never both, each error
// names its file, and nothing is read outside the content folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/app.h"
#include "backends/headless/fake_platform.h"
#include "backends/headless/recording_sound.h"
#include "engine/core/runtime.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui.h"
#include "fuzz_support.h"

namespace {

struct Setup {
  Setup() {
    fuzz::SilenceLog();
    // Files an input may include: a good one, one that includes itself, one
    // that is not JSON, one that holds no array, one that never ends, and one
    // outside the content folder that must never be reached.
    content.Write("content/scenes.json", R"({"scenes": ["scenes/fuzz.json"]})");
    content.Write("content/scenes/area.json", R"([{"name": "Inner", "components": [{"type": "Image"}]}])");
    content.Write("content/scenes/loop.json", R"([{"include": "loop.json"}])");
    content.Write("content/scenes/broken.json", "[{\"name\": ");
    content.Write("content/scenes/object.json", "{}");
    std::filesystem::create_symlink("/dev/zero", content.path / "content/scenes/zero.json");
    content.Write("outside.json", R"([{"name": "Outside"}])");
  }
  fuzz::ScratchFolder content;
  headless::FakePlatform platform;
  headless::RecordingSound sound;
  engine::SceneLoader loader{app::Types(), content.path / "content"};
  engine::SceneLoader listLoader{app::Types(), content.path / "list"};
  engine::Runtime runtime{app::Types(), loader, engine::Services{&platform, &sound, nullptr}};
};

void CheckBuilt(const engine::GameObject& object) {
  if (object.Name() == "Outside") fuzz::Broken("an include left the content folder");
  if (const auto* image = object.GetComponent<engine::Image>()) {
    const std::filesystem::path id(image->sprite.id);
    for (const auto& part : id)
      if (part == "..") fuzz::Broken("a picture id climbs out with ..");
    if (id.is_absolute()) fuzz::Broken("a picture id is an absolute path");
  }
  for (const auto& child : object.Children()) CheckBuilt(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;  // for the whole run; its destructor removes the scratch folder at exit
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  setup.content.Write("content/scenes/fuzz.json", bytes);
  engine::BuiltScene built = setup.loader.BuildFile(setup.runtime, "scenes/fuzz.json");
  if (!built.errors.empty() && !built.roots.empty()) fuzz::Broken("a scene with errors was built");
  const std::string folder = (setup.content.path / "content").string();
  for (const auto& error : built.errors)
    if (error.rfind(folder, 0) != 0) fuzz::Broken("an error does not start with the file it is in");
  for (const auto& root : built.roots) CheckBuilt(*root);

  setup.content.Write("list/scenes.json", bytes);
  const auto listErrors = setup.listLoader.ReadSceneList();
  for (int i = 0; listErrors.empty() && i < setup.listLoader.SceneCount(); ++i) {
    const std::filesystem::path file(setup.listLoader.SceneFile(i));
    if (file.is_absolute() || (!file.empty() && *file.begin() == ".."))
      fuzz::Broken("the scene list accepted a file outside the content folder");
  }
  return 0;
}
