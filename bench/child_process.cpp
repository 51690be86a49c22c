/*
 * Spawns a program with its output on a pipe and its errors in a file, then collects its exit
 * status. The constructor starts it, ReadLine takes output as it comes, and Wait drains the rest,
 * closes the pipe and reaps the child. With measurePeak, the spawned process is this executable
 * again: it runs RunMeasuringPeak, and Wait reads the figures that leaves in the peak file.
 */
#include "bench/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace bench {

ChildProcess::ChildProcess(const std::vector<std::string>& programArgs, const std::filesystem::path& errorLog,
                           const std::vector<std::string>& environment, const std::filesystem::path& workDir,
                           bool measurePeak)
    : errorLog(errorLog) {
  std::vector<std::string> args = programArgs;
  if (measurePeak) {
    peakFile = errorLog;
    peakFile += ".peak";
    // Figures left by an earlier run with the same error log would otherwise pass for this run's
    // if none got written.
    std::filesystem::remove(peakFile);
    args.insert(args.begin(), {std::filesystem::read_symlink("/proc/self/exe").string(), kPeakFlag, peakFile.string()});
  }
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The given variables replace the inherited ones of the same name.
  auto overridden = [&](const char* inherited) {
    for (const std::string& e : environment) {
      // The name keeps its '=', so "PATH=x" replaces an inherited "PATH=..." but leaves
      // "PATHS=..." alone.
      const auto name = e.substr(0, e.find('=') + 1);
      if (std::string_view(inherited).substr(0, name.size()) == name) return true;
    }
    return false;
  };
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) envp.push_back(*e);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds a write end, reading the pipe would never reach its end, even after
  // the child exits.
  close(pipeEnds[1]);
  out = pipeEnds[0];
  if (rc != 0) {
    close(out);
    throw std::runtime_error("cannot start " + args.front());
  }
}

ChildProcess::~ChildProcess() {
  if (!waited) {
    kill(pid, SIGKILL);
    Wait();
  }
}

bool ChildProcess::ReadLine(std::string& line) {
  line.clear();
  char c = 0;
  for (;;) {
    const ssize_t n = read(out, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // A last line without a newline still counts; a read error is treated like the end of the
    // output.
    if (n <= 0) return !line.empty();
    if (c == '\n') return true;
    line += c;
  }
}

void ChildProcess::Terminate() { kill(pid, SIGTERM); }

ChildProcess::Exit ChildProcess::Wait() {
  char drain[4096];
  // Draining comes before waitpid because a child blocked on a full pipe would never exit.
  while (read(out, drain, sizeof drain) > 0) {
  }
  close(out);
  Exit exit;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  waited = true;
  exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!peakFile.empty()) {
    std::ifstream peak(peakFile);
    long kib = 0;
    if (!(peak >> kib >> exit.micros)) exit.status = -1;
    exit.peakBytes = static_cast<std::size_t>(kib) * 1024;
  }
  return exit;
}

int RunMeasuringPeak(char** argv) {
  const char* peakFile = argv[0];
  char** program = argv + 1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return 126;
  if (child == 0) {
    // execv returns only on failure; _exit then ends the forked copy without running the exit
    // handlers or flushing the buffers it shares with its parent.
    execv(program[0], program);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const std::chrono::duration<double, std::micro> ran = std::chrono::steady_clock::now() - start;
  std::ofstream(peakFile) << usage.ru_maxrss << " " << ran.count() << "\n";
  // A death by signal becomes an ordinary exit code, so SIGKILL (9) reaches Wait as 137, not -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ChildProcess::ErrorLine() const {
  std::ifstream log(errorLog);
  std::string line;
  std::getline(log, line);
  return line;
}

}  // namespace bench
