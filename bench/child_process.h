#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The real program started for a figure: its standard output on a pipe that
// is read line by line, its standard error in a file (whose first line a
// failure reports), extra environment variables, and optionally another
// working folder.
//
// Its peak resident size, when asked for, comes from a small go-between: a
// process spawned from this one starts with this one's peak on its books (the
// kernel carries the old memory's high-water mark across exec, and a spawned
// child runs in its parent's memory until then). So this program starts
// itself with kPeakFlag, forks the program from there, and writes its
// getrusage maxrss, and how long it ran, to a file.
class ChildProcess {
 public:
  static constexpr const char* kPeakFlag = "--measure-peak";

  struct Exit {
    int status = -1;            // the exit status, or -1 when it did not exit normally
    std::size_t peakBytes = 0;  // when measured: its peak resident size,
    double micros = 0;          // and the time from its fork to its exit
  };

  ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& errorLog,
               const std::vector<std::string>& environment = {}, const std::filesystem::path& workDir = {},
               bool measurePeak = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of its output; false at its end.
  bool ReadLine(std::string& line);
  // Asks it to end, as the system does at shutdown (SIGTERM).
  void Terminate();
  // Reads the rest of its output and waits for it.
  Exit Wait();
  // The first line of its standard error, to say why it failed.
  std::string ErrorLine() const;

 private:
  pid_t pid = -1;
  int out = -1;
  std::filesystem::path errorLog;
  std::filesystem::path peakFile;  // set when the go-between measures the peak
  bool waited = false;
};

// The go-between's part, from main() on kPeakFlag: `argv` is the peak file,
// then the program and its arguments. Returns the program's exit status.
int RunMeasuringPeak(char** argv);

}  // namespace bench
