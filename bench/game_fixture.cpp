/*
 * Finds the folder of scenes that the benchmarks run on and says in words which one it was.
 * FindGameContent tries its candidates in order and returns at the first scene whose text holds
 * the marker it looks for, with that scene's place in the list; Describe later uses this place to
 * look the scene up again.
 */
#include "bench/game_fixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bench {
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string GameContent::Describe() const {
  const nlohmann::json list = nlohmann::json::parse(ReadText(dir / "scenes.json"), nullptr, true, true);
  return fs::relative(dir, MOONBAY_SOURCE_DIR).string() + "/ (game scene " + std::to_string(gameScene) + ": " +
         list["scenes"].at(gameScene).get<std::string>() + ")";
}

GameContent FindGameContent() {
  for (const char* name : {"content", "tests/fixtures/stage_house", "tests/fixtures/game_screen"}) {
    const fs::path dir = fs::path(MOONBAY_SOURCE_DIR) / name;
    if (!fs::exists(dir / "scenes.json")) continue;
    // Parsing here doesn't throw: a malformed list comes back discarded, and the next folder gets
    // its turn.
    const nlohmann::json list = nlohmann::json::parse(ReadText(dir / "scenes.json"), nullptr, false, true);
    if (list.is_discarded() || !list.contains("scenes")) continue;
    int index = 0;
    for (const auto& file : list["scenes"]) {
      if (file.is_string() && ReadText(dir / file.get<std::string>()).find("\"RoomManager\"") != std::string::npos)
        return GameContent{dir, index, std::string_view(name) == "content"};
      // Entries that aren't strings count too, so the index stays valid for scenes.at().
      ++index;
    }
  }
  throw std::runtime_error("neither content/ nor tests/fixtures has a game scene");
}

}  // namespace bench
