#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/content_rules.h"

// The content check's rules that know this stage: the locks that lead to the
// puzzles their controllers wait for, the keyholes of the chests, the doors
// and the way out to the ceiling, use spots that keep their items Used, every
// stage item obtainable, and a stage entry titled with the key the cleared
// mark is saved under. What a controller's code reads by name is declared in
// its registration: values of its own fields (Expects, checked by the generic
// rules) and values reached through a zoom spot (Reads, followed here).
class StageContentRules {
 public:
  // `stageItems` are the stage's items as its design data lists them
  // (Item001, ...): each must be given somewhere and have its picture.
  StageContentRules(const engine::TypeRegistry& types, std::vector<std::string> stageItems,
                    std::vector<std::string>& problems);
  ~StageContentRules();

  void Scene(const engine::ContentDoc& doc);
  // Across the scene list: run once after every scene.
  void StageEntries(const std::vector<std::unique_ptr<engine::ContentDoc>>& scenes);

 private:
  class Rules;
  std::unique_ptr<Rules> rules;
};
