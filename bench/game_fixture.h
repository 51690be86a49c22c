#pragma once
#include <filesystem>
#include <string>

namespace bench {

// The content the core figures run on: the stage's own (content/) once it has
// a game scene, else the richest test fixture, the stage fixture, else the
// small game screen fixture.
struct GameContent {
  std::filesystem::path dir;
  int gameScene = 0;     // the first scene with a RoomManager: the game screen and its views
  bool isStage = false;  // content/ itself rather than a test fixture
  // "content/ (game scene 2: scenes/moonbay.json)", relative to the source tree.
  std::string Describe() const;
};

GameContent FindGameContent();

}  // namespace bench
