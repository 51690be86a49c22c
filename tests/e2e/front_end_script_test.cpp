/*
 * Runs the game as a separate program on short scripts and checks how the title, the game screen
 * and the advertisements hand over to one another, and what is left in the save store. Run writes
 * a script file and starts the program on it; Answers then gives one JSON object per command, so
 * an index is the command's position in the script, counting from 0. Runs within one test share a
 * save directory, which is how a second run meets the first one's progress. Saved and SaveBool
 * open that same store from the test itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/save/save_codec.h"
#include "engine/save/save_store.h"
#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::RunMoonbay;
using testing_support::SourcePath;
using testing_support::TempDir;

// Runs a script on the front-end fixture's game scene (scene 1), whose fader
// uncovers the title in 0.5 s.
class FrontEndScript : public ::testing::Test {
 protected:
  // The commands reach the program through --script, so the text argument of RunMoonbay stays
  // empty. In this mode the first failing command ends the run with status 1.
  testing_support::ProgramRun Run(const std::string& script, std::vector<std::string> extra = {}) {
    // Counted up before use, so two runs in one test write script1.txt and script2.txt.
    const auto file = work.path / ("script" + std::to_string(++runs) + ".txt");
    // The unnamed stream closes at the end of this statement, so the whole script is in the file
    // before the program opens it.
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless", "--content", SourcePath("tests/fixtures/front_end"), "--scene", "1",
                                  "--save-dir", saves().string(), "--script", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunMoonbay(args, "", work);
  }
  std::filesystem::path saves() const { return work.path / "saves"; }
  // Reads a bool the game saved, or nothing when it never saved it.
  std::optional<bool> Saved(const std::string& file, const std::string& key) {
    auto store = engine::SaveStore::Open(saves());
    if (!store) return std::nullopt;
    auto value = store->Read(file, key);
    // A value stored under another type's tag counts as not saved, as does a store that will not
    // open. Comparing the result with true therefore fails for a missing value as well as for a
    // saved false.
    if (!value || value->typeTag != engine::SaveCodec<bool>::Tag()) return std::nullopt;
    return engine::SaveCodec<bool>::Decode(value->payload);
  }
  // Stores the value with the tag that Saved looks for. A failed ASSERT in here returns from this
  // helper only, and the calling test goes on.
  void SaveBool(const std::string& file, const std::string& key, bool value) {
    auto store = engine::SaveStore::Open(saves());
    ASSERT_NE(store, nullptr);
    store->Write(file, key, engine::SaveCodec<bool>::Tag(), engine::SaveCodec<bool>::Encode(value));
  }
  // An answer without an "ok" counts as failed; an empty list passes.
  static bool AllOk(const std::vector<json>& answers) {
    for (const auto& a : answers)
      if (!a.value("ok", false)) return false;
    return true;
  }

  TempDir work;
  int runs = 0;
};

TEST_F(FrontEndScript, TheBackKeyOnTheTitleEndsTheProgramOnAndroidAndIsIgnoredOnDesktop) {
  // The wait of 0.6 s outlasts the 0.5 s fader, so the tap finds the title uncovered.
  const std::string script = "wait 0.6\ntap /Title/Options\nback\nstate\nquit\n";
  // No --platform is given, so this run relies on the default behaving as Android does. `back` is
  // the third command and gets the last answer: `state` and `quit` are not reached.
  auto android = Run(script);
  EXPECT_EQ(android.exitStatus, 0) << android.err;
  EXPECT_EQ(android.Answers().size(), 3u) << "nothing runs after the program ended:\n" << android.out;

  auto desktop = Run(script, {"--platform", "desktop"});
  EXPECT_EQ(desktop.exitStatus, 0) << desktop.err;
  auto a = desktop.Answers();
  ASSERT_EQ(a.size(), 5u) << desktop.out;
  EXPECT_EQ(a[3]["screen"], "title");
}

TEST_F(FrontEndScript, LeavingDuringAnAnimationGoesThroughTheAdvertisement) {
  auto run = Run(
      "wait 0.6\n"
      "tap /Title/Continue\n"
      "state\n"                           // 2: advertisements loaded
      "tap /Game/Rooms/Entrance/Clock\n"
      "back\n"
      "state\n"                           // 5: the interstitial is up, the title not yet
      "frames 1\n"
      "state\n"                           // 7: it opened: the title is behind it
      "ad close\n"
      "frames 1\n"
      "state\n"                           // 10: the next interstitial has loaded
      "ad close\n"
      "quit\n");
  ASSERT_EQ(run.exitStatus, 1) << "the last `ad close` has nothing to close, and a script stops at a failure";
  auto a = run.Answers();
  // Thirteen commands give twelve answers: the failing `ad close` at index 11 is answered, the
  // `quit` after it is not.
  ASSERT_EQ(a.size(), 12u) << run.out;
  EXPECT_EQ(a[2]["ads"]["loaded"], (json{{"banner", true}, {"interstitial", true}, {"rewarded", true}}));
  EXPECT_EQ(a[5]["screen"], "game");
  EXPECT_EQ(a[5]["locked"], true) << "the back key is not locked by the animation";
  EXPECT_EQ(a[5]["ads"]["shown"], "interstitial");
  EXPECT_EQ(a[7]["screen"], "title");
  EXPECT_EQ(a[7]["ads"]["shown"], "interstitial");
  EXPECT_TRUE(a[10]["ads"]["shown"].is_null());
  EXPECT_EQ(a[10]["ads"]["loaded"]["interstitial"], true);
  EXPECT_EQ(a[11]["error"], "no advertisement is on the screen");
}

TEST_F(FrontEndScript, WithNoInterstitialLoadedTheTitleShowsWithinTheFrame) {
  // With "nofill" there is no interstitial to show on leaving. Neither way out, the back key or
  // the Home button, is followed by a `frames` command, so each `state` proves that the title came
  // back without a further frame.
  auto run = Run(
      "wait 0.6\n"
      "tap /Title/Continue\n"
      "back\n"
      "state\n"
      "tap /Title/Continue\n"
      "tap /Game/UI/Home\n"
      "state\n"
      "quit\n",
      {"--ads", "nofill"});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  auto a = run.Answers();
  ASSERT_EQ(a.size(), 8u) << run.out;
  EXPECT_EQ(a[3]["screen"], "title");
  EXPECT_TRUE(a[3]["ads"]["shown"].is_null());
  EXPECT_EQ(a[5]["hit"], "/Game/UI/Home");
  EXPECT_EQ(a[6]["screen"], "title");
}

TEST_F(FrontEndScript, AnInterstitialThatFailsToShowStillReturnsToTheTitle) {
  // `ad fail` comes before `back` because it applies to the next showing, the one that `back` asks
  // for. Unlike the case with nothing loaded, the title then needs one more frame, hence a `state`
  // on each side of `frames 1`.
  auto run = Run("wait 0.6\ntap /Title/Continue\nad fail\nback\nstate\nframes 1\nstate\nquit\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  auto a = run.Answers();
  ASSERT_EQ(a.size(), 8u) << run.out;
  EXPECT_EQ(a[2]["failed"], "next");
  EXPECT_EQ(a[4]["screen"], "game") << "the failure is reported at the start of the next frame";
  EXPECT_EQ(a[6]["screen"], "title");
}

TEST_F(FrontEndScript, StartSavesTheMarkThenAsksAndTheResetKeepsSoundStartedAndClearedMarks) {
  // The first run makes the progress that the second one wipes: a started mark, one item and a
  // sound setting.
  auto first = Run(
      "wait 0.6\n"
      "tap /Title/Start\n"
      "tap /Game/UI/RightArrow\n"
      "tap /Game/Rooms/Study/Key\n"
      "state\n"
      "tap /Game/UI/Home\n"
      "frames 1\n"
      "tap /Title/Options\n"
      "tap /Title/OptionDialog/Sound\n"
      "quit\n");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  auto a = first.Answers();
  ASSERT_TRUE(AllOk(a)) << first.out;
  EXPECT_EQ(a[4]["screen"], "game");
  EXPECT_EQ(a[4]["items"], (json{{"Item002", "Belonging"}}));
  EXPECT_EQ(Saved("progress", "is_game_started"), true);
  EXPECT_EQ(Saved("progress", "sound_setting"), true);
  // Written by the test between the two runs, since nothing in the first script sets this mark. It
  // lives in the file "Collection", apart from "progress".
  SaveBool("Collection", "Moonbay", true);

  auto second = Run(
      "wait 0.6\n"
      "tap /Title/Start\n"
      "tree /Title/ResetDialog\n"         // 2: asks
      "tap /Title/ResetDialog/No\n"
      "state\n"                           // 4: progress kept, still the title
      "tap /Title/Start\n"
      "tap /Title/ResetDialog/Yes\n"
      "state\n"                           // 7: wiped, in the game
      "quit\n");
  ASSERT_EQ(second.exitStatus, 0) << second.err;
  a = second.Answers();
  ASSERT_TRUE(AllOk(a)) << second.out;
  EXPECT_EQ(a[1]["hit"], "/Title/Start");
  EXPECT_EQ(a[2]["tree"][0]["shown"], true);
  EXPECT_EQ(a[4]["screen"], "title");
  EXPECT_EQ(a[4]["items"], (json{{"Item002", "Belonging"}}));
  EXPECT_EQ(a[7]["screen"], "game");
  EXPECT_EQ(a[7]["view"], "Entrance");
  EXPECT_EQ(a[7]["items"], json::object());
  EXPECT_EQ(a[7]["flags"], json::object());
  // Read after the second program has ended. Items and flags were empty in a[7], yet these three
  // are still true, so the reset must not simply clear the whole store.
  EXPECT_EQ(Saved("progress", "is_game_started"), true);
  EXPECT_EQ(Saved("progress", "sound_setting"), true);
  EXPECT_EQ(Saved("Collection", "Moonbay"), true);
}

TEST_F(FrontEndScript, ContinueNeverAsksAndSavesNoStartedMark) {
  auto run = Run("wait 0.6\ntap /Title/Continue\nstate\nquit\n");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  auto a = run.Answers();
  ASSERT_EQ(a.size(), 4u) << run.out;
  EXPECT_EQ(a[2]["screen"], "game");
  // The key must be absent: a saved false would fail here too.
  EXPECT_EQ(Saved("progress", "is_game_started"), std::nullopt);
}

}  // namespace
