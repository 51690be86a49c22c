#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/app.h"
#include "engine/ads/ad_sdk.h"
#include "backends/headless/ad_commands.h"
#include "backends/headless/automation.h"
#include "backends/headless/headless_game.h"
#include "engine/ui/ui.h"
#include "tests/support/real_content_game.h"
#include "tests/support/run_program.h"

namespace {

using nlohmann::json;
using testing_support::SourcePath;
using testing_support::TempDir;

// A block of tests/e2e/playthrough.script: "## start", "## step N: ...",
// "## finish" in the order of the run, and "## resume", which brings a
// restarted game back to the initial view.
struct Block {
  std::string title;
  std::vector<std::string> lines;
};

std::vector<Block> ReadBlocks() {
  std::ifstream in(SourcePath("tests/e2e/playthrough.script"));
  std::vector<Block> blocks;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) blocks.push_back({line.substr(3), {}});
    else if (!blocks.empty()) blocks.back().lines.push_back(line);
  }
  return blocks;
}

// Plays the stage's real content in this process, from an empty save at
// scene 0, through the same automation as `moonbay --headless`. Every tap
// must click the object it names (real hit testing: a hidden, covered or
// locked spot fails the run), and every "#>" line of the script is checked.
class Playthrough : public ::testing::Test {
 protected:
  void SetUp() override {
    const engine::ErrorOr<void> started = real.Start(saves.path);
    ASSERT_FALSE(started.IsError()) << started.ErrorText();
    blocks = ReadBlocks();
    ASSERT_GE(blocks.size(), 41u) << "start, 38 steps, finish and resume";
  }

  const Block& Named(const std::string& title) {
    for (const auto& b : blocks)
      if (b.title == title) return b;
    ADD_FAILURE() << "the script has no block " << title;
    return blocks.front();
  }

  // Runs one block; false (with the failure reported) at the first command
  // or expectation that does not hold, since later ones would only follow it.
  bool Run(const Block& block) {
    for (const std::string& line : block.lines) {
      if (line.empty()) continue;
      if (line.rfind("#> ", 0) == 0) {
        if (!Check(line.substr(3), block.title)) return false;
        continue;
      }
      if (line[0] == '#') continue;
      const json answer = automation->Execute(line);
      if (!answer.value("ok", false)) {
        ADD_FAILURE() << block.title << ": " << line << ": " << answer.dump();
        return false;
      }
      if (line.rfind("tap ", 0) == 0 && answer["hit"] != line.substr(4)) {
        ADD_FAILURE() << block.title << ": " << line << " clicked " << answer["hit"].dump();
        return false;
      }
    }
    return true;
  }

  // "state POINTER == JSON", "text PATH == JSON", "sprite PATH == JSON".
  bool Check(const std::string& expectation, const std::string& where) {
    const auto space = expectation.find(' ');
    const auto equals = expectation.find(" == ");
    const std::string kind = expectation.substr(0, space);
    const std::string subject = expectation.substr(space + 1, equals - space - 1);
    const json want = json::parse(expectation.substr(equals + 4));
    json got;
    const json state = automation->State();
    if (kind == "state") {
      const json::json_pointer pointer(subject);
      if (state.contains(pointer)) got = state[pointer];
    } else if (kind == "text") {
      for (const auto& t : state["texts"])
        if (t["path"] == subject) got = t["text"];
    } else if (kind == "sprite") {
      const engine::GameObject* o = game->GetRuntime().FindPath(subject);
      const auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
      if (image) got = image->sprite.id;
    } else {
      ADD_FAILURE() << where << ": unknown expectation " << expectation;
      return false;
    }
    if (got != want) {
      ADD_FAILURE() << where << ": " << expectation << ", but it is " << got.dump();
      return false;
    }
    return true;
  }

  // Every object a tap would click now whose rect meets the banner's strip,
  // with its rect.
  std::vector<std::string> TappablesOnTheBanner() {
    std::vector<std::string> found;
    const engine::Runtime& runtime = game->GetRuntime();
    const float stripTop = engine::Runtime::kCanvasHeight - engine::kBannerStripHeight;
    runtime.ForEachObject([&](engine::GameObject& o) {
      const auto* button = o.GetComponent<engine::Button>();
      if (!button || !o.ActiveInHierarchy()) return;
      const engine::Vec3 centre = o.transform().Position();
      if (runtime.HitTest({centre.x, centre.y}).clicked.Get() != button) return;
      const engine::Affine2 toCanvas = o.transform().LocalToCanvas();
      const engine::Vec2 half = o.transform().size * 0.5f;
      float lowest = -1e9f;
      for (const engine::Vec2 corner : {engine::Vec2{-half.x, -half.y}, engine::Vec2{half.x, -half.y},
                                        engine::Vec2{-half.x, half.y}, engine::Vec2{half.x, half.y}})
        lowest = std::max(lowest, toCanvas.Apply(corner).y);
      if (lowest > stripTop)
        found.push_back(o.Path() + " reaches y " + std::to_string(lowest) + " (the strip starts at " +
                        std::to_string(stripTop) + ")");
    });
    return found;
  }
  void StepUntilScene(int scene) {
    for (int frame = 0; frame < 600 && game->GetRuntime().ActiveSceneIndex() != scene; ++frame) game->StepFrames(1);
    ASSERT_EQ(game->GetRuntime().ActiveSceneIndex(), scene);
  }

  TempDir saves;
  testing_support::RealContentGame real;
  std::unique_ptr<headless::HeadlessGame>& game = real.game;
  std::unique_ptr<headless::Automation>& automation = real.automation;
  std::vector<Block> blocks;
};

TEST_F(Playthrough, TheWholeStageIsPlayedByTapsFromAnEmptySaveToTheClearedMark) {
  for (const auto& block : blocks) {
    if (block.title == "resume") continue;
    ASSERT_TRUE(Run(block));
  }
}

TEST_F(Playthrough, ProgressSurvivesAKillAfterEveryStep) {
  const Block& resume = Named("resume");
  int restarts = 0;
  for (const auto& block : blocks) {
    if (block.title == "resume") continue;
    ASSERT_TRUE(Run(block));
    if (block.title.rfind("step ", 0) == 0 && block.title.rfind("step 38:", 0) != 0) {
      ASSERT_TRUE(Run(resume)) << "after " << block.title;
      ++restarts;
    }
  }
  EXPECT_EQ(restarts, 37);
}

// Walks every screen of the run (and the title's two dialogs) and looks, after
// every command, for a tappable object under the banner.
TEST_F(Playthrough, NoTappableObjectMeetsTheBannerStripOnAnyScreen) {
  std::map<std::string, std::string> problems;  // the first screen each is seen on
  const auto look = [&](const std::string& where) {
    for (const std::string& p : TappablesOnTheBanner()) problems.emplace(p, where);
  };
  for (const auto& block : blocks) {
    if (block.title == "resume") continue;
    for (const std::string& line : block.lines) {
      if (line.empty() || line[0] == '#') continue;
      ASSERT_TRUE(automation->Execute(line).value("ok", false)) << block.title << ": " << line;
      look(block.title);
    }
  }
  for (const char* line : {"tap /Title/Options", "tap /Title/OptionDialog/Panel/Close", "tap /Title/Start"}) {
    automation->Execute(line);
    look(std::string("title, ") + line);
  }
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const auto& [problem, where] : problems) all += where + ": " + problem + "\n";
    return all;
  }();
}

// The fader that hid the stage select is opaque when the game scene arrives;
// its title must not take a tap before it has faded in.
TEST_F(Playthrough, TheTitleIgnoresATapOnTheGameScenesFirstFrame) {
  game->StepFrames(66);
  ASSERT_EQ(automation->Execute("tap /Stage1")["hit"], "/Stage1");
  StepUntilScene(2);
  EXPECT_EQ(automation->Execute("tap /Title/Start")["hit"], nullptr);
  EXPECT_EQ(automation->State()["screen"], "title");
  game->StepFrames(60);
  EXPECT_EQ(automation->Execute("tap /Title/Start")["hit"], "/Title/Start");
  EXPECT_EQ(automation->State()["screen"], "game");
}

// The sugar order, the one clue shown by an animation before its puzzle, can
// be watched again from the cup until that puzzle is solved.
TEST_F(Playthrough, TheCupReplaysTheSugarOrderUntilItsPuzzleIsSolved) {
  for (const Block& block : std::vector<Block>(blocks.begin(), blocks.begin() + 4)) ASSERT_TRUE(Run(block));
  const auto viewPicture = [&] {
    return game->GetRuntime().FindPath("/Game/Rooms/V01_02_02")->GetComponent<engine::Image>()->sprite.id;
  };
  ASSERT_TRUE(automation->Execute("tap /Game/UI/Right")["ok"]);
  ASSERT_EQ(automation->Execute("tap /Game/Rooms/V01_02/TableMouse")["hit"], "/Game/Rooms/V01_02/TableMouse");
  const std::string rest = viewPicture();
  std::vector<std::string> frames;
  for (int replay = 0; replay < 2; ++replay) {
    ASSERT_EQ(automation->Execute("tap /Game/Rooms/V01_02_02/Cup")["hit"], "/Game/Rooms/V01_02_02/Cup");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 300; ++frame) {
      if (seen.empty() || seen.back() != viewPicture()) seen.push_back(viewPicture());
      game->StepFrames(1);
    }
    EXPECT_EQ(viewPicture(), rest);
    if (replay == 0) frames = seen;
    else EXPECT_EQ(seen, frames) << "each replay shows the same frames";
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"art/anim/sugar_1.svg", "art/anim/sugar_2.svg", "art/anim/sugar_3.svg",
                                              "art/anim/sugar_4.svg", "art/anim/sugar_5.svg", rest}));
  automation->Execute("tap /Game/UI/Down");
  automation->Execute("tap /Game/UI/Left");
  ASSERT_TRUE(Run(blocks[4]));
  ASSERT_TRUE(automation->Execute("tap /Game/UI/Right")["ok"]);
  automation->Execute("tap /Game/Rooms/V01_02/TableMouse");
  EXPECT_EQ(automation->Execute("tap /Game/Rooms/V01_02_02/Cup")["hit"], nullptr);
}

// Mistakes and right answers show on the screen, and hold nothing up: every
// effect is over within a fraction of a second and taps pass meanwhile.
TEST_F(Playthrough, MistakesShakeOrWiggleRightAnswersGlowAndNeitherDelaysTheFlow) {
  ASSERT_TRUE(Run(blocks[0]));
  engine::Runtime& runtime = game->GetRuntime();
  const auto object = [&](const std::string& path) { return runtime.FindPath(path); };
  const auto colour = [&](const std::string& path) { return object(path)->GetComponent<engine::Image>()->color; };
  // The largest sideways offset from rest over the next `frames` frames.
  const auto shake = [&](const std::string& path, int frames) {
    const float rest = object(path)->transform().localPosition.x;
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      game->StepFrames(1);
      most = std::max(most, std::abs(object(path)->transform().localPosition.x - rest));
    }
    return most;
  };
  for (const char* line : {"tap /Game/UI/Left", "tap /Game/Rooms/V01_03/Chest", "tap /Game/Rooms/V01_03_03/Keyhole"})
    ASSERT_TRUE(automation->Execute(line)["ok"]) << line;

  // The locked keyhole, with nothing to open it: the keyhole as drawn (a
  // cut-out of the view's picture where the spot is) turns back and forth,
  // and no colour is laid over the spot.
  const std::string keyhole = "/Game/Rooms/V01_03_03_03/Keyhole";
  ASSERT_EQ(automation->Execute("tap " + keyhole)["hit"], keyhole);
  EXPECT_FALSE(automation->State()["locked"]);
  const engine::GameObject* cutOut = object(keyhole + "/CutOut");
  ASSERT_NE(cutOut, nullptr);
  EXPECT_TRUE(cutOut->ActiveSelf());
  const engine::Image* cut = cutOut->GetComponent<engine::Image>();
  EXPECT_EQ(cut->sprite, object("/Game/Rooms/V01_03_03_03")->GetComponent<engine::Image>()->sprite);
  EXPECT_FALSE(cut->tapTarget);
  EXPECT_GT(cut->part.w, 0.0f);
  EXPECT_LE(cut->part.x + cut->part.w, 1.0f);
  float turned = 0;
  for (int i = 0; i < 24; ++i) {
    game->StepFrames(1);
    const float z = cutOut->transform().localRotation.ToEuler().z;
    turned = std::max(turned, std::min(z, 360 - z));
    EXPECT_EQ(colour(keyhole).a, 0.0f) << "no flash over the spot";
  }
  EXPECT_GT(turned, 1.5f);
  EXPECT_FALSE(cutOut->ActiveSelf()) << "hidden at rest";
  EXPECT_TRUE(cutOut->transform().localRotation.SameRotation(engine::Quat::Identity()));

  // A wrong code: the dials shake, the check button flashes red, and the
  // dials take the very next tap.
  ASSERT_TRUE(automation->Execute("tap /Game/UI/Down")["ok"]);
  ASSERT_EQ(automation->Execute("tap /Game/Rooms/V01_03_03/TopLock")["hit"], "/Game/Rooms/V01_03_03/TopLock");
  const std::string input = "/Game/Rooms/V01_03_03_01/Input", check = input + "/Check";
  ASSERT_EQ(automation->Execute("tap " + check)["hit"], check);
  EXPECT_LT(colour(check).g, 0.5f);
  EXPECT_EQ(automation->Execute("tap " + input + "/DialTens")["hit"], input + "/DialTens");
  EXPECT_GT(shake(input, 24), 3.0f);
  EXPECT_EQ(colour(check), (engine::Color{1, 1, 1, 1}));

  // The right code (the stage data's) glows, and the lock opens after its
  // animation as before.
  for (int i = 0; i < 9; ++i) automation->Execute("tap " + input + "/DialTens");  // round to its first letter
  for (const std::string& tap :
       testing_support::LetterLockTaps("01_03_03_01", {input + "/DialTens", input + "/DialUnits"}))
    automation->Execute(tap);
  ASSERT_EQ(automation->Execute("tap " + check)["hit"], check);
  EXPECT_LT(colour(check).b, 0.6f) << "a warm glow";
  EXPECT_GT(colour(check).r, 0.9f);
  EXPECT_EQ(automation->State()["flags"]["LogicFlag001"], "Clear");
  // The animation hides the controls, not the top strip they sit on.
  EXPECT_FALSE(object("/Game/UI")->ActiveSelf());
  EXPECT_TRUE(object("/Game/TopBar")->ActiveInHierarchy());
  automation->Execute("wait 0.9");
  EXPECT_EQ(automation->State()["view"], "V01_03_03_02");
}

}  // namespace
