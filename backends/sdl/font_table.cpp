/*
 * Turns a font id and pixel size into an open SDL_ttf font. The constructor fills a table of
 * candidate files per id from fonts.json, or from built-in system paths when that file is missing
 * or unusable. Open asks FileFor for the id's file, which Resolve finds by trying the candidates
 * in order, and then keeps the font open under file and size. Ids that cannot be resolved fall
 * back to the default font or yield null.
 */
#include "backends/sdl/font_table.h"

#include <algorithm>

#include "backends/sdl/content_path.h"
#include "engine/core/log.h"
#include "engine/data/scene_loader.h"

namespace sdl {
namespace {

// Open sizes kept at once; a resized window asks for new sizes.
constexpr std::size_t kMaxOpenFonts = 24;
constexpr const char* kDefaultFont = "default";

std::map<std::string, std::vector<std::string>> BuiltInTable() {
  return {{kDefaultFont,
           {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}}};
}

}  // namespace

FontTable::FontTable(const std::filesystem::path& contentDir) : contentDir(contentDir), phrases(contentDir) {
  if (TTF_Init() != 0) engine::LogError("text cannot be drawn: ", TTF_GetError());
  const auto file = contentDir / "fonts.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    engine::LogInfo("no fonts.json in ", contentDir.string(), ": using the system fonts");
    candidates = BuiltInTable();
    return;
  }
  engine::ErrorOr<nlohmann::json> read = engine::ReadJsonFile(file, "fonts.json");
  if (read.IsError()) {
    engine::LogError(read.ErrorText(), ": using the system fonts");
    candidates = BuiltInTable();
    return;
  }
  const nlohmann::json table = read.ReleaseValue();
  const auto fonts = table.find("fonts");
  if (fonts == table.end() || !fonts->is_object()) {
    engine::LogError("fonts.json: expected {\"fonts\": {\"id\": [\"file\", ...]}}; using the system fonts");
    candidates = BuiltInTable();
    return;
  }
  for (const auto& [id, list] : fonts->items()) {
    // The entry is created before its value is checked, so an id without a proper list stays known
    // but has no files, and its texts are not drawn.
    auto& files = candidates[id];
    if (!list.is_array()) {
      engine::LogError("fonts.json: fonts.", id, ": expected a list of font files");
      continue;
    }
    for (const auto& f : list)
      if (f.is_string()) files.push_back(f.get<std::string>());
      else engine::LogError("fonts.json: fonts.", id, ": a font file is a string");
  }
  // Resolve relies on the default id being present, whichever way the table was filled.
  if (!candidates.count(kDefaultFont)) candidates[kDefaultFont] = BuiltInTable()[kDefaultFont];
}

FontTable::~FontTable() {
  // SDL_ttf needs its fonts closed before it shuts down.
  for (auto& [key, f] : open) TTF_CloseFont(f.font);
  TTF_Quit();
}

// Failures are remembered too, so an id's files are probed and its problems logged only once.
std::optional<std::filesystem::path> FontTable::FileFor(const std::string& fontId) {
  if (auto it = resolved.find(fontId); it != resolved.end()) return it->second;
  return resolved[fontId] = Resolve(fontId);
}

std::optional<std::filesystem::path> FontTable::Resolve(const std::string& fontId) {
  auto list = candidates.find(fontId);
  if (list == candidates.end()) {
    if (unknownLogged.insert(fontId).second)
      engine::LogWarning("font \"", fontId, "\" is not in the font table; using \"", kDefaultFont, "\"");
    // The default is in the table, so this goes one level deep at most.
    return FileFor(kDefaultFont);
  }
  std::vector<std::string> skipped;
  for (const auto& candidate : list->second) {
    std::filesystem::path file(candidate);
    if (!file.is_absolute()) {
      auto inside = ContentFile(contentDir, candidate);
      if (!inside) {
        skipped.push_back(candidate + " (not inside the content folder)");
        continue;
      }
      file = *inside;
    }
    std::error_code ec;
    // Opening the file proves that SDL_ttf can read it; the size matters only for this trial.
    TTF_Font* probe = std::filesystem::is_regular_file(file, ec) ? TTF_OpenFont(file.c_str(), 16) : nullptr;
    if (!probe) {
      skipped.push_back(candidate);
      continue;
    }
    TTF_CloseFont(probe);
    if (!skipped.empty()) {
      std::string names;
      for (const auto& s : skipped) names += (names.empty() ? "" : ", ") + s;
      engine::LogWarning("font \"", fontId, "\": ", names, " missing; using ", file.string());
    }
    return file;
  }
  engine::LogError("font \"", fontId, "\": none of its files is present; its texts are not drawn");
  return std::nullopt;
}

// Sorted by id, and includes the default even when fonts.json does not list it.
std::vector<std::string> FontTable::Ids() const {
  std::vector<std::string> ids;
  for (const auto& [id, files] : candidates) ids.push_back(id);
  return ids;
}

// The returned font stays owned by the table, and a later call may close it, so callers should not
// hold on to it.
TTF_Font* FontTable::Open(const std::string& fontId, int pixelSize) {
  const auto file = FileFor(fontId);
  if (!file || pixelSize < 1) return nullptr;
  ++uses;
  // Keyed by file rather than id: two ids that resolve to the same file at size 32 share one open
  // font.
  const auto key = std::pair(*file, pixelSize);
  if (auto it = open.find(key); it != open.end()) {
    it->second.lastUse = uses;
    return it->second.font;
  }
  // With 24 fonts open, a new file or size first closes the one whose last use is the oldest.
  if (open.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(open.begin(), open.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    TTF_CloseFont(oldest->second.font);
    open.erase(oldest);
  }
  TTF_Font* font = TTF_OpenFont(file->c_str(), pixelSize);
  if (!font) return nullptr;
  open[key] = {font, uses};
  return font;
}

}  // namespace sdl
