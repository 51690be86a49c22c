/*
 * Plays through three puzzles in the real program and checks what it answers. The test first
 * builds a whole script of commands, writes it to a file in a temporary folder, runs the program
 * headless on it, and then reads one JSON answer per command. Answers are matched to commands by
 * position, so the indices kept while building the script are what later pick out the states and
 * trees to check. The order of the commands matters, because each tap needs the view that the taps
 * before it opened.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/support/run_program.h"

namespace {

using testing_support::RunMoonbay;
using testing_support::SourcePath;
using testing_support::TempDir;
using Json = nlohmann::json;

// A script built command by command, remembering where the checks are.
struct Script {
  std::vector<std::string> lines;
  // Returns the index of the added line, which is also the index of its answer once the run has
  // given one answer per line. Callers keep it just for the answers they look at again.
  std::size_t Add(const std::string& line) {
    lines.push_back(line);
    return lines.size() - 1;
  }
  void Taps(const std::string& path, int times) {
    for (int i = 0; i < times; ++i) Add("tap " + path);
  }
  std::string Text() const {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
  }
};

// Gathers the type names over every tappable spot into one set, so a check asks whether a type can
// be tapped somewhere, not where or how often.
std::set<std::string> TappableTypes(const Json& state) {
  std::set<std::string> types;
  for (const auto& spot : state["tappable"])
    for (const auto& t : spot["types"]) types.insert(t.get<std::string>());
  return types;
}

// Looks at the first node of a "tree" answer, which is the view the command asked for, and ignores
// what lies below it.
bool Shown(const Json& treeAnswer) { return treeAnswer["tree"][0]["shown"].get<bool>(); }

// The fixture's hall leads to two shelves (one item each), a placement
// puzzle, a code puzzle with one dial of each kind and an order puzzle; each
// solved puzzle moves on to its own "Solved" view.
TEST(PuzzlesScript, OnePuzzleOfEachKindIsSolvedByTapsAlone) {
  const std::string rooms = "/Game/Rooms";
  Script s;
  s.Add("frames 1");
  s.Add("tap /Title/Start");
  for (const std::string shelf : {"ShelfA", "ShelfB"}) {
    s.Add("tap " + rooms + "/Hall/To" + shelf);
    s.Add("tap " + rooms + "/" + shelf + "/Item");
    // Down goes back to the hall. Without it the next tap on a Hall button would not find its
    // target.
    s.Add("tap /Game/UI/Down");
  }

  // Placement: the cup (Item002, slot 0) belongs on the right plate, the jar
  // (Item003, slot 1) on the left. A restart between the two keeps the plate.
  s.Add("tap " + rooms + "/Hall/ToSort");
  const auto sortState = s.Add("state");
  s.Add("tap /Game/Items/Slot0");
  s.Add("tap " + rooms + "/Sort/Plate1");
  s.Add("restart");
  s.Add("frames 1");
  s.Add("tap /Title/Start");
  s.Add("tap " + rooms + "/Hall/ToSort");
  s.Add("tap /Game/Items/Slot1");
  s.Add("tap " + rooms + "/Sort/Plate0");
  // Asked for straight after the tap that completes the puzzle and before the wait, while the
  // solving animation still runs. Moving it below the wait would miss the locked moment.
  const auto sortLocked = s.Add("state");
  s.Add("wait 0.6");
  const auto sortSolved = s.Add("tree " + rooms + "/SortSolved");
  s.Add("tap /Game/UI/Down");

  // Code: answers 2 1 3 1 2 1, one tap per step.
  const std::string dials = rooms + "/Code/Dials/";
  s.Add("tap " + rooms + "/Hall/ToCode");
  const auto codeState = s.Add("state");
  s.Taps(dials + "Colour", 2);
  s.Taps(dials + "Picture", 1);
  s.Taps(dials + "Letter", 3);
  s.Taps(dials + "Move", 1);
  s.Taps(dials + "Round", 2);
  s.Taps(dials + "Scale", 1);
  s.Add("tap " + dials + "Check");
  s.Add("wait 0.6");
  const auto codeSolved = s.Add("tree " + rooms + "/CodeSolved");
  s.Add("tap /Game/UI/Down");

  // Order: 3 1 2, with a wrong attempt first.
  const std::string order = rooms + "/Order/Input/";
  s.Add("tap " + rooms + "/Hall/ToOrder");
  const auto orderState = s.Add("state");
  // B1 alone is the wrong attempt. No tap clears it before B3 B1 B2 follows, so the test also
  // shows that a failed answer does not spoil the next one.
  s.Add("tap " + order + "B1");
  s.Add("tap " + order + "Answer");
  const auto orderStillThere = s.Add("tree " + rooms + "/Order");
  for (const std::string b : {"B3", "B1", "B2"}) s.Add("tap " + order + b);
  s.Add("tap " + order + "Answer");
  s.Add("wait 0.6");
  const auto orderSolved = s.Add("tree " + rooms + "/OrderSolved");
  s.Add("quit");

  TempDir work;
  const auto scriptFile = work.path / "solve.txt";
  // The stream is a temporary that is destroyed at the end of this statement, so the script is
  // flushed and closed before the program opens it.
  std::ofstream(scriptFile) << s.Text();
  auto run = RunMoonbay({"--headless", "--content", SourcePath("tests/fixtures/puzzles"), "--save-dir",
                         (work.path / "saves").string(), "--script", scriptFile.string()},
                        "", work);
  ASSERT_EQ(run.exitStatus, 0) << run.err << run.out;
  const auto a = run.Answers();
  // Must stop the test on failure: with fewer answers than lines, the saved indices could point
  // past the end or at the wrong answer.
  ASSERT_EQ(a.size(), s.lines.size()) << run.out;

  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(a[i]["ok"].get<bool>()) << s.lines[i] << ": " << a[i];
    const std::string& line = s.lines[i];
    // True when the line starts with "tap ". Dropping those 4 characters leaves the path, so "tap
    // /Title/Start" must report a hit on "/Title/Start" and not on something lying over it.
    if (line.rfind("tap ", 0) == 0) {
      EXPECT_EQ(a[i]["hit"], line.substr(4)) << "every tap reaches its button: " << line;
    }
  }

  EXPECT_TRUE(TappableTypes(a[sortState]).count("EventButton"));
  EXPECT_TRUE(a[sortLocked]["tappable"].empty()) << "the solving animation blocks every tap";
  EXPECT_TRUE(Shown(a[sortSolved])) << "the placement puzzle was solved across the restart";

  const auto codeTypes = TappableTypes(a[codeState]);
  for (const std::string type : {"ColorLogicButton", "ImageLogicButton", "LetterLogicButton", "MoveLogicButton",
                                 "RoundLogicButton", "ScaleLogicButton", "LogicCheckBaseButton"})
    EXPECT_TRUE(codeTypes.count(type)) << type;
  EXPECT_TRUE(Shown(a[codeSolved]));

  EXPECT_TRUE(TappableTypes(a[orderState]).count("OrderLogicButton"));
  EXPECT_TRUE(Shown(a[orderStillThere])) << "a wrong order does not solve";
  EXPECT_TRUE(Shown(a[orderSolved]));
}

}  // namespace
