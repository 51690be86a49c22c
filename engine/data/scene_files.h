#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/error_or.h"

namespace engine {

// What content may hold. A file past the size, or anything but a regular file
// (a device, a pipe, a folder, a link to one), is refused before it is read:
// a scene that never ends must not take the memory with it.
constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;
constexpr int kMaxIncludeDepth = 16;
// Far deeper than any view tree; building recurses per level, and a file
// nesting thousands of objects would otherwise end on a stack overflow.
constexpr int kMaxObjectDepth = 256;

// Reads a content file whole; on failure says what, naming `displayName`.
ErrorOr<std::string> ReadContentFile(const std::filesystem::path& path, const std::string& displayName);

// Reads a JSON file (comments allowed, as hand-written scenes may hold them); on
// failure returns the message with line and column.
ErrorOr<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, const std::string& displayName);

// The one reader of scene files and their includes, shared by the loader, the
// content check and the prefetch manifest. File names are relative to the
// content folder; an include is {"include": "area.json"}, relative to the file
// that holds it, and must stay inside the content folder; included files hold
// an array of objects (or {"generated": "...", "objects": [...]}) and may nest includes kMaxIncludeDepth deep, never in a
// cycle. The documents it read live as long as the reader, and a file is
// parsed once however often it is read or included.
class SceneFileReader {
 public:
  using Json = nlohmann::json;
  // A problem with a file: the file as displayed, the object path it was met at, what is wrong.
  using Report = std::function<void(const std::string& file, const std::string& where, const std::string& what)>;
  // One object entry: the entry, the file it stands in, and its path for messages ("/A/[2]").
  using Visit = std::function<void(const Json& object, const std::string& file, const std::string& where)>;

  explicit SceneFileReader(std::filesystem::path contentDir, Report report = {});
  void OnProblem(Report problem) { report = std::move(problem); }

  // The scene file `file` (never null), or why it cannot be read or parsed.
  ErrorOr<const Json*> Read(const std::string& file);

  // Parses the scene file `file` and every file it includes, so that walking
  // them later reads nothing: a load can parse on one frame and build on the
  // next. Reports nothing: what cannot be read here is read again, and
  // reported, by the walk that needs it.
  void ReadAhead(const std::string& file);

  // Calls `visit` for each entry of `list` (a list in `file`, under the object
  // path `base`) that is not an include, reading included files in place.
  // Visits may walk their children with this call again: includes nest.
  void EachObject(const Json& list, const std::string& file, const std::string& base, const Visit& visit);

  // The file as messages name it: inside the content folder, normalised.
  std::string Display(const std::string& file) const;

 private:
  bool IncludePath(const std::string& from, const std::string& include, std::string& out, const std::string& where);
  void ReadAheadList(const Json& list, const std::string& file, int depth);
  void Problem(const std::string& file, const std::string& where, const std::string& what) const;

  std::filesystem::path contentDir;
  Report report;
  std::map<std::string, std::unique_ptr<Json>, std::less<>> documents;  // by file name
  std::vector<std::string> including;  // the includes being walked, outermost first
};

}  // namespace engine
