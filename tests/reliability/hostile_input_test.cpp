// Options and automation lines that no player or script should send: each is
// refused with one clear line, and the program neither crashes nor hangs.
#include <gtest/gtest.h>

#include "backends/headless/automation.h"
#include "reliability_support.h"

namespace reliability {
namespace {

using testing_support::RunMoonbay;
using testing_support::SourcePath;
using testing_support::TempDir;

// The commands on standard input would produce an answer if the program got as far as running
// them, so empty output shows that it stopped at its options. These refusals end with status 2,
// unlike the unusable scripts in the next test, which end with 1.
TEST(HostileOptions, EachBadOptionIsRefusedWithOneLineBeforeAnythingStarts) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Near misses matter here: "1x" begins with a valid number, 99999999999 does not fit 32 bits,
  // and an option with no value after it gets another message than one given an empty value.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
      {{"--headless", "--content"}, "--content needs a value"},
      {{"--content", ""}, "--content needs a folder"},
      {{"--script", ""}, "--script needs a file"},
      {{"--save-dir", ""}, "--save-dir needs a folder"},
      {{"--scene", "-1"}, "--scene takes a scene number, not \"-1\""},
      {{"--scene", "1x"}, "--scene takes a scene number, not \"1x\""},
      {{"--scene", "99999999999"}, "--scene takes a scene number, not \"99999999999\""},
      {{"--platform", "pc"}, "--platform is android, ios or desktop, not \"pc\""},
      {{"--lang", "../../etc/passwd"}, "--lang takes a language code such as ja or en, not \"../../etc/passwd\""},
      {{"--lang", "en;reboot"}, "--lang takes a language code such as ja or en, not \"en;reboot\""},
      {{"--lang", "e"}, "--lang takes a language code such as ja or en, not \"e\""},
      {{"--net", "wifi"}, "--net is none, carrier or lan, not \"wifi\""},
      {{"--ads", "always"}, "--ads is fill or nofill, not \"always\""},
      {{"--headless", "--script", "/nonexistent/commands.txt"}, "cannot read the script /nonexistent/commands.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : ""));
    TempDir work;
    const auto run = RunMoonbay(c.args, "state\n", work);
    ExpectNoCrashReport(run);
    EXPECT_EQ(run.exitStatus, 2);
    // Comparing the whole of stderr, prefix and line end included, also fails on a second line or
    // a warning beside the message.
    EXPECT_EQ(run.err, "moonbay: " + c.message + "\n");
    EXPECT_EQ(run.out, "") << "nothing ran";
  }
}

// A script that is no plain file, or a line that never ends, ends the run at
// once with its message and status 1 (the limits keep memory small).
TEST(HostileScript, NoPlainFileOrAnEndlessLineEndsWithItsMessageAndStatusOne) {
  TempDir work;
  const std::string tiny = SourcePath("tests/fixtures/tiny");
  // One byte over the limit is the smallest line that must be refused. It has no line end, so the
  // reader has to give up by length and not wait for one.
  const std::string endless(headless::kMaxCommandLineBytes + 1, 'x');
  // The valid command in front shows that earlier lines are still answered, and makes the long
  // line number 2, as the expected message says.
  work.Write("endless.script", "state\n" + endless);
  const std::string endlessFile = (work.path / "endless.script").string();
  fs::create_directories(work.path / "a folder");
  const std::string folder = (work.path / "a folder").string();
  struct Case {
    std::vector<std::string> script;  // --script FILE, or none: the input comes on standard input
    std::string input;
    std::string err;
    std::vector<std::string> answers;  // the "error" of the last answer, after the others' "ok"
  };
  const std::string tooLong = " is longer than the limit of " + std::to_string(headless::kMaxCommandLineBytes) +
                              " bytes for a command";
  // A folder or a device is refused before any command runs, with the message on stderr and no
  // answers. An overlong line is found during the run, so stderr stays empty and the message comes
  // as the last answer. In those rows the first answer entry only adds to the count; its text is
  // not compared.
  const std::vector<Case> cases = {
      {{"--script", folder}, "", "moonbay: the script " + folder + " is a folder; --script takes a file\n", {}},
      {{"--script", "/dev/zero"}, "", "moonbay: the script /dev/zero is not a regular file; --script takes a file\n", {}},
      {{"--script", endlessFile}, "", "", {"", endlessFile + ": line 2" + tooLong}},
      {{}, "state\n" + endless, "", {"", "standard input: line 2" + tooLong}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script.empty() ? "standard input" : c.script.back());
    std::vector<std::string> args = {"--headless", "--content", tiny, "--save-dir", (work.path / "saves").string()};
    args.insert(args.end(), c.script.begin(), c.script.end());
    const auto run = RunMoonbay(args, c.input, work);
    ExpectNoCrashReport(run);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, c.err);
    const auto answers = run.Answers();
    ASSERT_EQ(answers.size(), c.answers.size()) << run.out.substr(0, 200);
    // Writing i + 1 < size() keeps the loop from running when there are no answers; size() - 1
    // would wrap round to a huge number.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) EXPECT_EQ(answers[i]["ok"], true);
    // The first two cases have no answers, and back() on an empty vector is undefined. Once the
    // sizes are known to be equal, this one check covers both vectors.
    if (!answers.empty()) {
      EXPECT_EQ(answers.back()["ok"], false);
      EXPECT_EQ(answers.back()["error"], c.answers.back());
    }
  }
}

// Every refused line gets one JSON answer, with its own error where the case
// names one, and the game answers the next line as before.
TEST(HostileScript, EveryLineGetsOneJsonAnswerAndThePlayGoesOn) {
  const struct {
    std::string line;
    std::string error;  // empty: any error
  } refused[] = {
      {"tap \xff\xfe/Canvas", "no object at \xef\xbf\xbd\xef\xbf\xbd/Canvas"},  // bytes that are no UTF-8 become U+FFFD
      {"tree /\xc3", ""},
      {"wait 1e30", ""},  // its frame count would not fit an int
      {"wait 86401", ""},
      {"wait nan", ""},
      {"wait inf", ""},
      {"wait -0.5", ""},
      {"frames -1", ""},
      {"frames 99999999999", ""},
      {"frames 1e3", ""},
      // Bounded like `wait`: a run this long leaves the protocol deaf for minutes.
      {"frames 2147483647", "frames runs at most 5184000 frames (a day of game time), not 2147483647"},
      {"frames 5184001", "frames runs at most 5184000 frames (a day of game time), not 5184001"},
      {"tapxy nan 5", ""},
      {"tapxy 1e39 0", ""},
      {"set net \x01", ""},
      {"back now", "usage: back"},
      {"state all", "usage: state"},
      {"restart please", "usage: restart"},
      {"quit later", "usage: quit"},
      {"set lang " + std::string(10 << 10, 'x'), "lang is a language code such as ja or en"},
      {"set lang ../../etc/passwd", "lang is a language code such as ja or en"},
      {"set lang e", "lang is a language code such as ja or en"},
      {"set lang", "usage: set lang|net|platform|ads VALUE"},
      {"ad reward now", "usage: ad reward|close|fail"},
      {std::string(1 << 20, 'x'), ""},
  };
  std::string script;
  for (const auto& c : refused) script += c.line + "\n";
  script += "set lang fr-CA\nstate\n";
  TempDir work;
  const auto run = RunGame(SourcePath("tests/fixtures/tiny"), work.path / "saves", script, work);
  ExpectNoCrashReport(run);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto answers = run.Answers();
  ASSERT_EQ(answers.size(), std::size(refused) + 2) << "`quit later` did not quit";
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(refused[i].line.substr(0, 40));
    EXPECT_EQ(answers[i]["ok"], false) << answers[i];
    EXPECT_TRUE(answers[i]["error"].is_string());
    if (!refused[i].error.empty()) {
      EXPECT_EQ(answers[i]["error"], refused[i].error);
    }
  }
  EXPECT_EQ(answers[std::size(refused)], (nlohmann::json{{"ok", true}})) << "a language code is taken";
  EXPECT_EQ(answers.back()["ok"], true) << "the game still answers after them";
}

// A run that ends while the player's progress is not kept says so and ends
// with its own status; one whose progress is kept ends with 0.
TEST(HostileScript, AGameThatEndsWithItsProgressNotKeptSaysSoAndExitsWithThree) {
  TempDir work;
  work.Write("not a folder", "x");
  const struct {
    const char* name;
    fs::path saves;
    const char* commands;
    int status;
  } cases[] = {
      {"a save folder that cannot be made", work.path / "not a folder" / "saves", "state\nquit\n", 3},
      {"the input ends without quit", work.path / "not a folder" / "saves", "state\n", 3},
      // The store opens after the first frame; a run that ends before then still tries it.
      {"quit before the second frame", work.path / "not a folder" / "saves", "quit\n", 3},
      {"a save that is kept", work.path / "saves", "state\nquit\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunGame(SourcePath("tests/fixtures/tiny"), c.saves, c.commands, work);
    ExpectNoCrashReport(run);
    EXPECT_EQ(run.exitStatus, c.status) << run.err;
    EXPECT_EQ(Contains(run.err, "moonbay: the game ended with the progress not kept (the save could not be opened)"),
              c.status == 3)
        << run.err;
    ASSERT_FALSE(run.Answers().empty());
    if (run.Answers()[0].contains("progress"))
      EXPECT_EQ(run.Answers()[0]["progress"], c.status == 3 ? "not open" : "kept");
  }
}

}  // namespace
}  // namespace reliability
