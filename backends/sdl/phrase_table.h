#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sdl {

// Where the Japanese texts of the content may best break: content/phrases.json
// (written by scripts/content/make_phrases.py) cuts each into phrases, a word
// with the particles and endings that belong to it:
//   {"phrases": [["ケーキスタンドを", "調べてみよう"], ...]}
// The layout prefers a break between two phrases to one inside a phrase, so
// that a particle never starts a line apart from its word. A missing file, or
// a text it does not hold, has no phrases: the layout is the plain one.
class PhraseTable {
 public:
  PhraseTable() = default;
  explicit PhraseTable(const std::filesystem::path& contentDir);

  // The byte offsets in `text` where a phrase after the first begins; empty
  // for a text the table does not hold.
  const std::vector<std::size_t>& StartsIn(std::string_view text) const;
  // Whether the table cuts this text (a text of one phrase included).
  bool Holds(std::string_view text) const { return starts.count(std::string(text)) > 0; }
  std::size_t Size() const { return starts.size(); }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> starts;
};

}  // namespace sdl
