#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/phrase_table.h"

namespace sdl {

// The font assets a Text names, read from content/fonts.json:
//   {"fonts": {"default": ["fonts/ui.ttf", "/usr/share/fonts/..."], "japanese": [...]}}
// Each asset lists candidate files, relative to the content folder or absolute;
// the first that opens wins, and skipping any is said in one log line. A Text
// whose font is not in the table uses "default". Without a table the built-in
// one stands in, a Japanese-capable system font first. The content's phrase
// table (PhraseTable) comes with it, for the layout of what the fonts draw.
class FontTable {
 public:
  explicit FontTable(const std::filesystem::path& contentDir);
  ~FontTable();
  FontTable(const FontTable&) = delete;
  FontTable& operator=(const FontTable&) = delete;

  // The font file of an asset, or nothing when none of its candidates opens.
  std::optional<std::filesystem::path> FileFor(const std::string& fontId);
  // The asset opened at a pixel size; null when it has no font file.
  TTF_Font* Open(const std::string& fontId, int pixelSize);
  // Every font asset the table names.
  std::vector<std::string> Ids() const;
  const PhraseTable& Phrases() const { return phrases; }

 private:
  std::optional<std::filesystem::path> Resolve(const std::string& fontId);

  std::filesystem::path contentDir;
  PhraseTable phrases;
  std::map<std::string, std::vector<std::string>> candidates;
  std::map<std::string, std::optional<std::filesystem::path>> resolved;
  std::set<std::string> unknownLogged;
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  std::map<std::pair<std::filesystem::path, int>, OpenFont> open;
  std::uint64_t uses = 0;
};

}  // namespace sdl
