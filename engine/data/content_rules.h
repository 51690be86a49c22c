#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/enum_traits.h"
#include "engine/data/scene_files.h"
#include "engine/data/type_registry.h"

namespace engine {

// Reading helpers of the content check's rules, for scene JSON as written.
inline const Json* FieldOf(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

inline std::string StringOf(const Json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

// Enumeration values may be written as names or as numbers; both read as names.
template <typename E>
std::string EnumValue(const Json* v, E fallback) {
  if (v && v->is_number_integer()) return EnumName(static_cast<E>(v->get<int>()));
  if (v && v->is_string()) return v->get<std::string>();
  return EnumName(fallback);
}

// One object of a scene file, includes expanded, as the loader will build it.
struct ContentNode {
  std::string path;
  std::string file;
  const Json* data = nullptr;
  const ContentNode* parent = nullptr;

  const Json& Components() const {
    static const Json none = Json::array();
    auto it = data->find("components");
    return it != data->end() && it->is_array() ? *it : none;
  }
  bool ActiveAtLaunch() const {
    for (const ContentNode* n = this; n; n = n->parent) {
      auto it = n->data->find("active");
      if (it != n->data->end() && it->is_boolean() && !it->get<bool>()) return false;
    }
    return true;
  }
  bool Within(const std::string& ancestor) const {
    return path == ancestor || (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
                                path[ancestor.size()] == '/');
  }
};

// A scene file with its includes, read as data by the content check's rules.
// The loader has already reported anything malformed; such parts are skipped.
class ContentDoc {
 public:
  ContentDoc(const std::filesystem::path& contentDir, const std::string& file) : reader(contentDir) {
    ErrorOr<const Json*> doc = reader.Read(file);
    if (!doc.IsError() && doc.Value()->is_object() && doc.Value()->contains("objects"))
      List((*doc.Value())["objects"], nullptr, file);
  }

  const ContentNode* Find(const std::string& path) const {
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second;
  }
  const ContentNode* Find(const Json* path) const {
    return path && path->is_string() ? Find(path->get<std::string>()) : nullptr;
  }
  const std::vector<std::unique_ptr<ContentNode>>& Nodes() const { return nodes; }

 private:
  void List(const Json& list, const ContentNode* parent, const std::string& file) {
    const std::string base = parent ? parent->path : "";
    reader.EachObject(list, file, base, [&](const Json& item, const std::string& in, const std::string&) {
      if (!item.is_object()) return;
      const std::string name = StringOf(FieldOf(item, "name"));
      if (name.empty()) return;
      auto node = std::make_unique<ContentNode>();
      node->path = (parent ? parent->path : std::string()) + "/" + name;
      node->file = reader.Display(in);
      node->data = &item;
      node->parent = parent;
      const ContentNode* added = node.get();
      byPath.emplace(node->path, added);
      nodes.push_back(std::move(node));
      if (item.contains("children")) List(item["children"], added, in);
    });
  }

  SceneFileReader reader;
  std::vector<std::unique_ptr<ContentNode>> nodes;
  std::map<std::string, const ContentNode*> byPath;
};

// What the rules of the content check share: the types that components name,
// and the one list of problems, each "file: /Object/Path/Type.field: what".
// The generic rules (app/content_check.cpp) and the stage's own rules
// (game/stage/stage_content_rules.cpp) derive from it.
class ContentRules {
 public:
  ContentRules(const TypeRegistry& types, std::vector<std::string>& problems) : types(types), problems(problems) {}

 protected:
  std::string TypeName(const Json& component) const { return StringOf(FieldOf(component, "type")); }

  bool IsA(const Json& component, const char* base) const {
    const TypeInfo* t = types.Find(TypeName(component));
    const TypeInfo* b = types.Find(base);
    return t && b && t->IsA(*b);
  }

  const Json* Comp(const ContentNode& n, const char* base) const {
    for (const Json& c : n.Components())
      if (c.is_object() && IsA(c, base)) return &c;
    return nullptr;
  }

  void Problem(const ContentNode& n, const std::string& type, const std::string& field, const std::string& what) {
    std::string where = n.path;
    if (!type.empty()) where += "/" + type;
    if (!field.empty()) where += "." + field;
    problems.push_back(n.file + ": " + where + ": " + what);
  }

  template <typename Visit>
  void EachComponent(const ContentDoc& doc, const char* base, Visit visit) const {
    for (const auto& n : doc.Nodes())
      for (const Json& c : n->Components())
        if (c.is_object() && IsA(c, base)) visit(*n, c);
  }

  // Every object inside `value` (itself included), with its field path from the component.
  template <typename Visit>
  static void Records(const Json& value, const std::string& where, Visit visit) {
    if (value.is_object()) {
      visit(where, value);
      for (const auto& [k, v] : value.items()) Records(v, where + "." + k, visit);
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i) Records(value[i], where + "[" + std::to_string(i) + "]", visit);
    }
  }

  const TypeRegistry& types;
  std::vector<std::string>& problems;
};

}  // namespace engine
