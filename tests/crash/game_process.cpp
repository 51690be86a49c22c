/*
 * Runs the game as a child process that takes command lines on its standard input and answers with
 * JSON lines on its standard output. The constructor builds the pipes and the environment and
 * spawns the child; a command is then one written line followed by one line read back. Bytes read
 * past the first newline stay in `pending` for the next read. `pid` is positive until the child
 * has been waited for, and killing, quitting and the destructor all go by it.
 */
#include "tests/crash/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "tests/support/run_program.h"

extern char** environ;

namespace crash {

GameProcess::GameProcess(const std::filesystem::path& saveDir, const std::filesystem::path& stderrFile,
                         const std::vector<std::string>& extraEnv) {
  // A write to a game that was just killed must come back as an error, not
  // end the test program.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  // Close-on-exec keeps this program's pipe ends out of the child, which would otherwise hold a
  // write end of its own input and never see it end. The dup2 copies on 0 and 1 don't inherit the
  // flag and stay open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  const std::string content = testing_support::SourcePath("content");
  const std::string saves = saveDir.string();
  std::vector<std::string> args{MOONBAY_BINARY, "--headless", "--content", content, "--save-dir", saves};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env(extraEnv);
  std::vector<char*> envp;
  // An extra entry replaces the inherited one of its name.
  auto replaced = [&](std::string_view entry) {
    // The "=" is part of the compared name: an extra "HOME=/x" replaces "HOME=/root" but leaves
    // "HOMEDIR=/y" alone.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    return std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.starts_with(name); });
  };
  for (char** e = environ; *e != nullptr; ++e)
    if (!replaced(*e)) envp.push_back(*e);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int rc = posix_spawn(&pid, MOONBAY_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // While this program held a write end too, reading `fromGame` would never report the end after
  // the game died.
  close(out[1]);
  if (rc != 0) {
    // A constructor that throws gets no destructor call, so the remaining ends are closed by hand.
    close(in[1]);
    close(out[0]);
    pid = -1;
    throw std::runtime_error("cannot start " + std::string(MOONBAY_BINARY) + ": " + std::strerror(rc));
  }
  toGame = in[1];
  fromGame = out[0];
}

GameProcess::~GameProcess() {
  if (Running()) Kill();
  if (toGame >= 0) close(toGame);
  if (fromGame >= 0) close(fromGame);
}

void GameProcess::Send(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(toGame, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the game is gone; the missing answer tells
    done += static_cast<std::size_t>(n);
  }
}

std::optional<nlohmann::json> GameProcess::ReadAnswer(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Looked at before polling, because one read can bring several lines: "a\nb\n" gives "a" now
    // and "b" on the next call without touching the pipe.
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (parsed.is_discarded()) return nlohmann::json{{"ok", false}, {"error", "not a JSON line: " + line}};
      return parsed;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{fromGame, POLLIN, 0};
    // Clamped because poll takes a negative timeout as "wait forever". At 0 it still reports data
    // that is already there, which Kill() relies on.
    const int ready = poll(&fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[65536];
    const ssize_t n = read(fromGame, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

nlohmann::json GameProcess::Command(const std::string& line) {
  Send(line);
  if (auto answer = ReadAnswer()) return *answer;
  return nlohmann::json{{"ok", false}, {"error", "no answer to " + line}};
}

std::vector<nlohmann::json> GameProcess::Kill() {
  // A game that exited by itself still counts as running until it is waited for; the signal then
  // does nothing and Reap() collects it.
  if (Running()) {
    kill(pid, SIGKILL);
    Reap();
  }
  std::vector<nlohmann::json> answers;
  // The pipe keeps what the program wrote; with the program gone it ends.
  while (auto answer = ReadAnswer(std::chrono::milliseconds(0))) answers.push_back(*answer);
  return answers;
}

int GameProcess::Quit() {
  Send("quit");
  close(toGame);
  // Keeps the destructor from closing the descriptor a second time.
  toGame = -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
  // -1 stands for an end by signal, which has no exit status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void GameProcess::Reap() {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
}

}  // namespace crash
