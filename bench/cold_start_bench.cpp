// Cold start headless: the real program, from the moment it is spawned to its
// first answer, which it gives once the start scene is loaded and taps are
// accepted. The file cache is warm; the process is new every time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/game_fixture.h"
#include "bench/guarded.h"
#include "bench/samples.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the program with its output on a pipe and returns the microseconds
// until the first line arrived; the program is then left to finish its
// script, and must exit with 0.
double TimeToFirstAnswer(const std::vector<std::string>& args, const fs::path& errorLog) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  std::string firstLine;
  const double micros = bench::TimeMicros([&] {
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    close(out[1]);
    char c = 0;
    while (pid > 0) {
      const ssize_t n = read(out[0], &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      firstLine += c;
    }
  });
  posix_spawn_file_actions_destroy(&actions);
  char drain[4096];
  while (pid > 0 && read(out[0], drain, sizeof drain) > 0) {
  }
  close(out[0]);
  if (pid <= 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || firstLine.empty()) {
    std::ifstream log(errorLog);
    std::string why;
    std::getline(log, why);
    throw std::runtime_error("the program failed to start: " + (why.empty() ? firstLine : why));
  }
  return micros;
}

void BM_ColdStartHeadless(benchmark::State& state) {
  bench::Guarded(state, "cold_headless", [&] {
    bench::ScratchFolder folder("cold-start");
    const bench::GameContent game = bench::FindGameContent();
    const fs::path content = game.dir;
    const fs::path script = folder.Path() / "start.script";
    std::ofstream(script) << "state\nquit\n";
    auto args = [&](const fs::path& saves) {
      return std::vector<std::string>{MOONBAY_BINARY, "--headless", "--content", content.string(),
                                      "--save-dir", saves.string(), "--script", script.string()};
    };
    const fs::path errorLog = folder.Path() / "stderr.txt";
    const fs::path returning = folder.Path() / "returning";

    // The first start creates the save; every later one is a returning player.
    bench::Samples firstRun;
    bench::Samples returningRuns;
    TimeToFirstAnswer(args(returning), errorLog);
    int run = 0;
    for (auto _ : state) {
      const double micros = TimeToFirstAnswer(args(returning), errorLog);
      returningRuns.Add(micros);
      state.SetIterationTime(micros / 1e6);
      if (run++ % 4 == 0) firstRun.Add(TimeToFirstAnswer(args(folder.Path() / ("fresh" + std::to_string(run))), errorLog));
    }

    state.counters["median_ms"] = returningRuns.Median() / 1000.0;
    state.counters["first_run_median_ms"] = firstRun.Median() / 1000.0;
    bench::Record("cold_headless",
                  "median " + bench::Millis(returningRuns.Median()) + " (max " + bench::Millis(returningRuns.Max()) +
                      ")",
                  "returning player, " + std::to_string(returningRuns.Count()) + " starts; first run (new save) " +
                      bench::Millis(firstRun.Median()) + "; content: " +
                      fs::relative(content, MOONBAY_SOURCE_DIR).string() + "/, from its start scene (scene 0)",
                  returningRuns.Median() <= 100'000 ? bench::Verdict::Met : bench::Verdict::Missed);
  });
}
BENCHMARK(BM_ColdStartHeadless)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
