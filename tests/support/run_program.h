/*
 * Starts the built program through the shell and returns its exit status and both output streams
 * as strings. The input and the captured output pass through files in the caller's work folder,
 * and standard output can then be read as one JSON value per line. The quoting, file reading and
 * source path helpers also serve other tests.
 */
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/engine_fixture.h"

namespace testing_support {

struct ProgramRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
  // Every line of standard output parsed as JSON; a line that is not JSON fails the test.
  std::vector<nlohmann::json> Answers() const {
    std::vector<nlohmann::json> answers;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      // With exceptions off, a bad line gives a discarded value. It is still appended, so answer i
      // stays line i.
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(parsed.is_discarded()) << "not a JSON line: " << line;
      answers.push_back(parsed);
    }
    return answers;
  }
};

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  // Closes the quotes, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs build/moonbay with the arguments and `input` on standard input.
inline ProgramRun RunMoonbay(const std::vector<std::string>& args, const std::string& input, const TempDir& work) {
  const auto in = work.path / "stdin.txt", out = work.path / "stdout.txt", err = work.path / "stderr.txt";
  // The temporary stream closes at the end of this statement, so the input is complete before the
  // command reads it.
  std::ofstream(in, std::ios::binary) << input;
  std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(MOONBAY_BINARY);
  for (const auto& a : args) command += " " + Quote(a);
  command += " <" + Quote(in.string()) + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

inline std::string SourcePath(const std::string& relative) { return std::string(MOONBAY_SOURCE_DIR) + "/" + relative; }

}  // namespace testing_support
