#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace crash {

// build/moonbay --headless as a child process, driven one command at a time
// over pipes, so that it can be killed between or inside commands as a
// player's phone would kill it. Standard error goes to a file of the caller's.
class GameProcess {
 public:
  // `extraEnv` ("NAME=value") is added to the game's environment.
  GameProcess(const std::filesystem::path& saveDir, const std::filesystem::path& stderrFile,
              const std::vector<std::string>& extraEnv = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Running() const { return pid > 0; }
  void Send(const std::string& line);
  // The next answer line, parsed; nothing when the program ended or stayed
  // silent for the timeout.
  std::optional<nlohmann::json> ReadAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Send and wait for the answer; a missing answer is a JSON object with
  // "ok": false and the reason.
  nlohmann::json Command(const std::string& line);
  // SIGKILL, then every answer the program had written before it died.
  std::vector<nlohmann::json> Kill();
  // Asks the program to quit and waits for it; its exit status.
  int Quit();

 private:
  void Reap();
  pid_t pid = -1;
  int toGame = -1;
  int fromGame = -1;
  std::string pending;
};

}  // namespace crash
