/*
 * Walks a scene's object list and gathers, per object path, the strings in its components that
 * look like pictures or object paths. Read starts the walk at the "objects" list, AddList descends
 * through the children while building each path from the names, and Collect sorts the strings of
 * one object's components. The reader is shared by the whole walk, and a scene that cannot be read
 * gives an empty manifest.
 */
#include "backends/sdl/scene_manifest.h"

#include <algorithm>
#include <cctype>

#include "backends/sdl/content_path.h"
#include "engine/data/scene_files.h"

namespace sdl {
namespace {

using Json = nlohmann::json;

// Only the text after the last dot counts, in lower case: "a/Door.PNG" is a picture, "png" without
// a dot is not.
bool NamesPicture(const std::string& value) {
  const auto dot = value.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = value.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "svg" || extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp";
}

// Descends to any depth of arrays and objects; for an object it sees the values, not the keys.
void Collect(const Json& value, SceneManifest::Entry& entry) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // The slash is tested first, so "/a/b.png" becomes a reference and not a picture. A lone "/"
    // is neither.
    if (text.size() > 1 && text.front() == '/') entry.references.push_back(text);
    else if (NamesPicture(text)) entry.pictures.push_back(text);
  } else if (value.is_array() || value.is_object()) {
    for (const auto& item : value) Collect(item, entry);
  }
}

}  // namespace

SceneManifest SceneManifest::Read(const std::filesystem::path& contentDir, const std::string& sceneFile) {
  SceneManifest manifest;
  if (!ContentFile(contentDir, sceneFile)) return manifest;
  engine::SceneFileReader reader(contentDir);
  engine::ErrorOr<const Json*> doc = reader.Read(sceneFile);
  if (!doc.IsError() && doc.Value()->is_object() && doc.Value()->contains("objects"))
    manifest.AddList(reader, sceneFile, (*doc.Value())["objects"], "");
  return manifest;
}

const SceneManifest::Entry* SceneManifest::Find(const std::string& path) const {
  const auto found = entries.find(path);
  return found == entries.end() ? nullptr : &found->second;
}

void SceneManifest::AddList(engine::SceneFileReader& reader, const std::string& file, const Json& list,
                            const std::string& parentPath) {
  reader.EachObject(list, file, parentPath, [&](const Json& item, const std::string& in, const std::string&) {
    if (!item.is_object()) return;
    const auto name = item.find("name");
    // An object without a name has no path, so its children are skipped with it.
    if (name == item.end() || !name->is_string()) return;
    const std::string path = parentPath + "/" + name->get<std::string>();
    if (const auto components = item.find("components"); components != item.end()) {
      Entry entry;
      Collect(*components, entry);
      if (!entry.pictures.empty() || !entry.references.empty()) {
        // Siblings of the same name share a path, so their finds are joined here instead of the
        // later one replacing the earlier. The entry is made only when there is something to add,
        // which keeps Find null for the others.
        Entry& into = entries[path];
        into.pictures.insert(into.pictures.end(), entry.pictures.begin(), entry.pictures.end());
        into.references.insert(into.references.end(), entry.references.begin(), entry.references.end());
      }
    }
    // Children are visited even when their parent has no components or names nothing. They get the
    // file this item was reported in, which need not be the one the list began in.
    if (const auto children = item.find("children"); children != item.end()) AddList(reader, in, *children, path);
  });
}

}  // namespace sdl
