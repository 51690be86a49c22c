#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/data/scene_files.h"

namespace engine {

class Runtime;
class TypeRegistry;

struct BuiltScene {
  std::string name;
  std::vector<std::unique_ptr<GameObject>> roots;  // built, not yet attached: no step has run
  std::vector<std::string> errors;                 // "file: where: what"; roots are empty then
};

// A scene's files, parsed and not yet built. Reading apart from building lets
// a background load spread a large scene over two frames.
struct SceneSource {
  std::string file;       // relative to the content folder; empty for a number not in the list
  std::string listError;  // why there is no file
  std::unique_ptr<SceneFileReader> reader;  // holds the parsed documents
};

// Builds scenes from the JSON files that content/scenes.json lists by number.
//
// A scene file: {"name": "...", "objects": [object, ...]}. An object:
//   {"name": "Door", "active": true,
//    "position": [x, y] | "rect": [left, top, width, height] | "fill": true,
//    "size": [w, h], "rotation": [x, y, z] (Euler degrees), "scale": [x, y(, z)],
//    "components": [{"type": "Image", "sprite": "art/door.svg", ...}, ...],
//    "children": [object | {"include": "area01.json"}, ...]}
// Positions are centres relative to the parent's centre; "rect" is measured
// from the parent's top-left corner. A root without a position covers the
// canvas. Included files hold an array of objects, relative to the including
// file and inside the content folder.
//
// References are object paths from the scene root ("/Game/Rooms/V01"), so they
// may point forward: objects are built first, references resolved second.
class SceneLoader {
 public:
  SceneLoader(const TypeRegistry& types, std::filesystem::path contentDir);

  // Reads scenes.json; returns the errors (empty when it is usable).
  std::vector<std::string> ReadSceneList();
  int SceneCount() const { return static_cast<int>(sceneFiles.size()); }
  const std::filesystem::path& ContentDir() const { return contentDir; }
  std::string SceneFile(int index) const;

  BuiltScene Build(Runtime& runtime, int index) { return Build(runtime, Read(index)); }
  // `file` is relative to the content folder.
  BuiltScene BuildFile(Runtime& runtime, const std::string& file) { return Build(runtime, ReadFile(file)); }

  // Parses scene `index` (or `file`) and everything it includes; what fails
  // to read is reported by Build, exactly as if nothing had been read ahead.
  SceneSource Read(int index) const;
  SceneSource ReadFile(const std::string& file) const;
  BuiltScene Build(Runtime& runtime, SceneSource source) const;

 private:
  const TypeRegistry& types;
  std::filesystem::path contentDir;
  std::vector<std::string> sceneFiles;
};

}  // namespace engine
