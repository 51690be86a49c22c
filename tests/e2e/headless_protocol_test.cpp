/*
 * Checks the line protocol of the headless program: one JSON answer per command, and how failures
 * show in the answers, the exit status and the messages. Commands come either as input text, where
 * a failing one is answered and the next still runs, or from a --script file, which stops at the
 * first failure. Args points a run at a small content fixture and at a saves directory inside the
 * test's own temporary directory. The damaged database test relies on that location, as it plants
 * a file there before the program starts.
 */
#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

using testing_support::RunMoonbay;
using testing_support::SourcePath;
using testing_support::TempDir;

// The saves go one level below the temporary directory, which leaves the top level free for a
// test's other files, such as run.script.
std::vector<std::string> Args(const TempDir& saves, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"--headless", "--content", SourcePath("tests/fixtures/tiny"), "--save-dir",
                                (saves.path / "saves").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(HeadlessProtocol, EveryCommandGetsOneJsonAnswer) {
  TempDir work;
  // The comment and the blank line take no answer, so they are skipped when counting: the first
  // tap is a[1], `bogus` is a[13] and `quit` is a[14].
  const std::string script =
      "state\n"
      "# comments and blank lines are not commands\n\n"
      "tap /Canvas/Panel/Locked\n"
      "tap /Canvas/Panel/Show\n"
      "tapxy 360 800\n"
      "tapxy 5 5\n"
      "wait 0.5\n"
      "frames 3\n"
      "tree /Canvas/Panel\n"
      "set net none\n"
      "set lang ja\n"
      "back\n"
      "restart\n"
      "state\n"
      "bogus\n"
      "quit\n";
  auto run = RunMoonbay(Args(work), script, work);
  // The status is 0 although `bogus` fails, since only a --script run stops at a failure.
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  auto a = run.Answers();
  ASSERT_EQ(a.size(), 15u) << run.out;
  // Only the presence of "ok" is checked, because the answer to `bogus` has it false.
  for (const auto& answer : a) EXPECT_TRUE(answer.contains("ok")) << answer;

  EXPECT_EQ(a[0]["scene"], 0);
  std::vector<std::string> tappable;
  for (const auto& t : a[0]["tappable"]) tappable.push_back(t["path"]);
  EXPECT_EQ(tappable, std::vector<std::string>{"/Canvas/Panel/Show"}) << "locked and hidden buttons are not tappable";
  EXPECT_EQ(a[0]["texts"][0]["text"], "Hello");

  EXPECT_TRUE(a[1]["hit"].is_null()) << "a button that is not usable is not clicked";
  EXPECT_EQ(a[2]["hit"], "/Canvas/Panel/Show");
  EXPECT_EQ(a[3]["hit"], "/Canvas/Hidden") << "the first tap showed it";
  EXPECT_TRUE(a[4]["hit"].is_null());
  // `wait` answers in frames: 0.5 s is 30 of them, at 60 frames a second.
  EXPECT_EQ(a[5]["frames"], 30);
  EXPECT_EQ(a[7]["tree"][0]["children"].size(), 2u);
  EXPECT_EQ(a[7]["tree"][0]["types"], nlohmann::json::array({"CanvasGroup"}));
  EXPECT_EQ(a[12]["tappable"].size(), 1u) << "restart forgets what was shown in memory";
  EXPECT_FALSE(a[13]["ok"]);
  EXPECT_EQ(a[13]["error"], "unknown command bogus");
}

TEST(HeadlessProtocol, AScriptStopsAtItsFirstFailingCommand) {
  TempDir work;
  work.Write("run.script", "state\ntap /No/Such\nstate\n");
  auto run = RunMoonbay(Args(work, {"--script", (work.path / "run.script").string()}), "", work);
  EXPECT_EQ(run.exitStatus, 1);
  auto a = run.Answers();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[1]["error"], "no object at /No/Such");
}

TEST(HeadlessProtocol, BadOptionsAndBrokenContentFailWithAMessage) {
  TempDir work;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  work.Write("broken/scenes.json", R"({"scenes": ["scenes/x.json"]})");
  work.Write("broken/scenes/x.json", R"({"name": "x", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // Status 2 goes with a command line that is refused, 1 with content that does not load. The last
  // two cases share the broken content, and --check must also name the place, /A/Nope, from object
  // A and its component type.
  const std::vector<Case> cases = {
      {{"--headless", "--net", "wifi"}, 2, "moonbay: --net is none, carrier or lan, not \"wifi\""},
      {{"--frobnicate"}, 2, "moonbay: unknown option \"--frobnicate\" (see --help)"},
      {{"--headless", "--scene"}, 2, "moonbay: --scene needs a value"},
      {{"--headless", "--content", (work.path / "broken").string(), "--save-dir", (work.path / "s").string()}, 1,
       "unknown component type \"Nope\""},
      {{"--check", "--content", (work.path / "broken").string()}, 1, "/A/Nope: unknown component type \"Nope\""},
  };
  for (const auto& c : cases) {
    // Should a run start in spite of its arguments, `quit` lets it end, and the status check then
    // reports it.
    auto run = RunMoonbay(c.args, "quit\n", work);
    EXPECT_EQ(run.exitStatus, c.status) << c.args[0];
    // The message may be on either stream, and only has to be contained in the output.
    EXPECT_NE((run.err + run.out).find(c.message), std::string::npos) << run.err << run.out;
  }
}

TEST(HeadlessProtocol, ADamagedSaveDatabaseIsKeptAsideAndTheGameStarts) {
  TempDir work;
  // These bytes have no SQLite header, so they cannot be opened as a database. The path has to
  // match the saves directory that Args passes.
  work.Write("saves/moonbay.db", std::string(4096, 'x'));
  auto run = RunMoonbay(Args(work), "state\nquit\n", work);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(run.Answers().at(0)["ok"]);
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(work.path / "saves"))
    if (entry.path().filename().string().find("damaged") != std::string::npos) {
      ++aside;
      EXPECT_EQ(testing_support::ReadAll(entry.path()), std::string(4096, 'x'));
    }
  // Exactly one copy: none would mean that the player's damaged file was lost.
  EXPECT_EQ(aside, 1);
  EXPECT_NE(run.err.find("moonbay.db"), std::string::npos) << run.err;
}

}  // namespace
