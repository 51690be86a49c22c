/*
 * Reads the phrase cuts into a map from each whole text, its phrases joined, to the byte offsets
 * of the cuts inside it. A file that is absent or malformed as a whole leaves the map empty, while
 * a bad entry drops only itself.
 */
#include "backends/sdl/phrase_table.h"

#include "engine/core/log.h"
#include "engine/data/scene_files.h"

namespace sdl {

PhraseTable::PhraseTable(const std::filesystem::path& contentDir) {
  const auto file = contentDir / "phrases.json";
  std::error_code ec;
  // With the error code this does not throw; a check that fails counts as a missing file.
  if (!std::filesystem::exists(file, ec)) return;
  engine::ErrorOr<nlohmann::json> read = engine::ReadJsonFile(file, "phrases.json");
  if (read.IsError()) {
    engine::LogError(read.ErrorText(), ": Japanese lines break without phrases");
    return;
  }
  const nlohmann::json table = read.ReleaseValue();
  const auto list = table.find("phrases");
  if (list == table.end() || !list->is_array()) {
    engine::LogError("phrases.json: expected {\"phrases\": [[\"phrase\", ...], ...]}; Japanese lines break without phrases");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& parts = (*list)[i];
    std::string text;
    std::vector<std::size_t> at;
    bool valid = parts.is_array() && !parts.empty();
    for (std::size_t k = 0; valid && k < parts.size(); ++k) {
      valid = parts[k].is_string() && !parts[k].get_ref<const std::string&>().empty();
      if (!valid) break;
      // Taken before the part is appended: "ケーキスタンドを" is 24 bytes, so the phrase after it starts
      // at 24. The first phrase's 0 is not stored.
      if (k > 0) at.push_back(text.size());
      text += parts[k].get_ref<const std::string&>();
    }
    if (!valid) {
      engine::LogError("phrases.json: phrases[", i, "]: expected a list of non-empty strings; left out");
      continue;
    }
    // A text listed twice keeps its later cuts. One phrase alone is stored with no offsets, so
    // Holds still finds it.
    starts[std::move(text)] = std::move(at);
  }
}

const std::vector<std::size_t>& PhraseTable::StartsIn(std::string_view text) const {
  // Static, so the returned reference stays valid for a text that is not found.
  static const std::vector<std::size_t> kNone;
  const auto it = starts.find(std::string(text));
  return it == starts.end() ? kNone : it->second;
}

}  // namespace sdl
