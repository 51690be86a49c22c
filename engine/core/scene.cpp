/*
 * Resolves a slash-separated path by matching its first name among the roots, then each further
 * name among the children of the object just found.
 */
#include "engine/core/scene.h"

namespace engine {

GameObject* Scene::FindRoot(std::string_view rootName) const {
  for (const auto& r : roots)
    if (r->Name() == rootName) return r.get();
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  GameObject* current = FindRoot(path.substr(0, slash));
  while (current && slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    // At the last name slash is npos, so substr takes the whole rest.
    current = current->FindChild(path.substr(0, slash));
  }
  return current;
}

}  // namespace engine
