#include "backends/sdl/scene_manifest.h"

#include <algorithm>
#include <cctype>

#include "backends/sdl/content_path.h"
#include "engine/data/scene_loader.h"

namespace sdl {
namespace {

using Json = nlohmann::json;

// Deeper than any scene nests its includes; a file that includes itself stops here.
constexpr int kMaxDepth = 16;

bool NamesPicture(const std::string& value) {
  const auto dot = value.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = value.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "svg" || extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "bmp";
}

void Collect(const Json& value, SceneManifest::Entry& entry) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > 1 && text.front() == '/') entry.references.push_back(text);
    else if (NamesPicture(text)) entry.pictures.push_back(text);
  } else if (value.is_array() || value.is_object()) {
    for (const auto& item : value) Collect(item, entry);
  }
}

}  // namespace

SceneManifest SceneManifest::Read(const std::filesystem::path& contentDir, const std::string& sceneFile) {
  SceneManifest manifest;
  Json doc;
  std::string error;
  const auto file = ContentFile(contentDir, sceneFile);
  if (file && engine::ReadJsonFile(*file, sceneFile, doc, error) && doc.is_object() && doc.contains("objects"))
    manifest.AddList(contentDir, sceneFile, doc["objects"], "", 0);
  return manifest;
}

const SceneManifest::Entry* SceneManifest::Find(const std::string& path) const {
  const auto found = entries.find(path);
  return found == entries.end() ? nullptr : &found->second;
}

void SceneManifest::AddList(const std::filesystem::path& contentDir, const std::string& file, const Json& list,
                            const std::string& parentPath, int depth) {
  if (!list.is_array() || depth > kMaxDepth) return;
  for (const Json& item : list) {
    if (!item.is_object()) continue;
    if (const auto include = item.find("include"); include != item.end() && include->is_string()) {
      const std::string included =
          (std::filesystem::path(file).parent_path() / include->get<std::string>()).lexically_normal().string();
      Json doc;
      std::string error;
      if (const auto path = ContentFile(contentDir, included); path && engine::ReadJsonFile(*path, included, doc, error))
        AddList(contentDir, included, doc, parentPath, depth + 1);
      continue;
    }
    const auto name = item.find("name");
    if (name == item.end() || !name->is_string()) continue;
    const std::string path = parentPath + "/" + name->get<std::string>();
    if (const auto components = item.find("components"); components != item.end()) {
      Entry entry;
      Collect(*components, entry);
      if (!entry.pictures.empty() || !entry.references.empty()) {
        Entry& into = entries[path];
        into.pictures.insert(into.pictures.end(), entry.pictures.begin(), entry.pictures.end());
        into.references.insert(into.references.end(), entry.references.begin(), entry.references.end());
      }
    }
    if (const auto children = item.find("children"); children != item.end())
      AddList(contentDir, file, *children, path, depth);
  }
}

}  // namespace sdl
