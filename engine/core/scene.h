#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// The roots of one loaded scene file. Index -1 is the scene of objects kept
// alive across loads.
class Scene {
 public:
  Scene(int index, std::string name) : index(index), name(std::move(name)) {}
  int Index() const { return index; }
  const std::string& Name() const { return name; }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
  GameObject* FindRoot(std::string_view rootName) const;
  // Resolves "/A/B/C" (or "A/B/C") against this scene's roots.
  GameObject* FindPath(std::string_view path) const;

 private:
  friend class Runtime;
  friend class GameObject;
  int index;
  std::string name;
  std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
