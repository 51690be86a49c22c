#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace playthrough {

// One command of tests/e2e/playthrough.script with the "#>" expectations
// written under it.
struct Command {
  std::string line;
  std::vector<std::string> expectations;
  std::string Verb() const { return line.substr(0, line.find(' ')); }
  bool IsTap() const { return Verb() == "tap"; }
  // Lets time pass or answers an advertisement; moves nothing by itself.
  bool IsWait() const { return Verb() == "wait" || Verb() == "frames" || Verb() == "ad"; }
};

// "## start", "## step N: ...", "## finish" in the order of the run, and
// "## resume", which brings a restarted game back to the initial view.
struct Block {
  std::string title;
  std::vector<Command> commands;
};

inline std::vector<Block> ReadBlocks() {
  std::ifstream in(testing_support::SourcePath("tests/e2e/playthrough.script"));
  std::vector<Block> blocks;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) {
      blocks.push_back({line.substr(3), {}});
    } else if (blocks.empty() || line.empty()) {
      continue;
    } else if (line.rfind("#> ", 0) == 0) {
      if (!blocks.back().commands.empty()) blocks.back().commands.back().expectations.push_back(line.substr(3));
    } else if (line[0] != '#') {
      blocks.back().commands.push_back({line, {}});
    }
  }
  return blocks;
}

// Checks a "state POINTER == JSON" or "text PATH == JSON" expectation against
// a `state` answer; an empty string when it holds, else what went wrong.
// Other kinds ("sprite") need the objects themselves and are not checked.
inline std::string CheckExpectation(const std::string& expectation, const nlohmann::json& state) {
  const auto space = expectation.find(' ');
  const auto equals = expectation.find(" == ");
  if (space == std::string::npos || equals == std::string::npos) return "malformed expectation " + expectation;
  const std::string kind = expectation.substr(0, space);
  const std::string subject = expectation.substr(space + 1, equals - space - 1);
  const nlohmann::json want = nlohmann::json::parse(expectation.substr(equals + 4));
  nlohmann::json got;
  if (kind == "state") {
    const nlohmann::json::json_pointer pointer(subject);
    if (state.contains(pointer)) got = state[pointer];
  } else if (kind == "text") {
    for (const auto& t : state["texts"])
      if (t["path"] == subject) got = t["text"];
  } else {
    return "";
  }
  return got == want ? "" : expectation + ", but it is " + got.dump();
}

// Whether the answer to a command is what the script means: ok, and a tap
// clicked the object it names.
inline bool AnswerHolds(const Command& command, const nlohmann::json& answer) {
  if (!answer.value("ok", false)) return false;
  return !command.IsTap() || answer["hit"] == command.line.substr(4);
}

}  // namespace playthrough
