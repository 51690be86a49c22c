#include "bench/game_fixture.h"

#include <stdexcept>

namespace bench {

std::filesystem::path GameFixture() {
  for (const char* name : {"tests/fixtures/stage_house", "tests/fixtures/game_screen"}) {
    const std::filesystem::path dir = std::filesystem::path(MOONBAY_SOURCE_DIR) / name;
    if (std::filesystem::exists(dir / "scenes.json")) return dir;
  }
  throw std::runtime_error("no game scene fixture under tests/fixtures");
}

}  // namespace bench
