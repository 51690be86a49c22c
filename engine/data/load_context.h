#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class TypeRegistry;

// What one scene build shares between its passes: the errors so far, the
// references to resolve once every object exists, and the objects built.
class LoadContext {
 public:
  LoadContext(const TypeRegistry& types, std::string file) : file(std::move(file)), types(types) {}

  const TypeRegistry& Types() const { return types; }
  void Error(const std::string& where, const std::string& message) {
    errors.push_back(file + ": " + where + ": " + message);
  }
  void ErrorInFile(const std::string& inFile, const std::string& where, const std::string& message) {
    errors.push_back(inFile + ": " + where + ": " + message);
  }
  const std::vector<std::string>& Errors() const { return errors; }

  // Runs in the second pass, after every object of the scene exists.
  void Defer(std::function<void()> resolve) { deferred.push_back(std::move(resolve)); }
  void RunDeferred() {
    for (std::size_t i = 0; i < deferred.size(); ++i) deferred[i]();
    deferred.clear();
  }

  // Finds "/Root/Child" among the objects of the scene being built.
  std::function<GameObject*(std::string_view)> resolvePath;
  // The file the value being read comes from (scenes may include files).
  std::string file;

 private:
  const TypeRegistry& types;
  std::vector<std::string> errors;
  std::vector<std::function<void()>> deferred;
};

}  // namespace engine
