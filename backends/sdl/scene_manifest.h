#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/scene_files.h"

namespace sdl {

// What the scene data of each object names besides its own Image: pictures
// its components may put on screen later (animation frames, a view's other
// states, item icons) and the objects they refer to (the views an arrow or a
// zoom spot leads to, the dialogs a button opens). The renderer fetches these
// ahead; it cannot learn them from the running objects, whose fields belong
// to the game.
//
// Read from the scene file and its includes by the loader's own reader
// (engine::SceneFileReader, the same includes and limits): a string
// in a component that names a picture file (.svg, .png, .jpg, .jpeg, .bmp) is
// a picture, one that starts with '/' is an object path. A file that cannot be
// read adds nothing: the loader has reported it already, and fetching ahead is
// only a hint.
class SceneManifest {
 public:
  struct Entry {
    std::vector<std::string> pictures;
    std::vector<std::string> references;
  };

  static SceneManifest Read(const std::filesystem::path& contentDir, const std::string& sceneFile);

  // By object path ("/Game/Rooms/V01_01"); null when its data names nothing.
  const Entry* Find(const std::string& path) const;
  std::size_t Size() const { return entries.size(); }

 private:
  void AddList(engine::SceneFileReader& reader, const std::string& file, const nlohmann::json& list,
               const std::string& parentPath);

  std::unordered_map<std::string, Entry> entries;
};

}  // namespace sdl
