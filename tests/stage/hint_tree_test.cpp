#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/services/hint_buttons.h"
#include "game/stage/vorn_hint_dialog.h"
#include "tests/stage/stage_test_support.h"

namespace {

using stage_testing::kClear;
using stage_testing::Progress;

using stage_testing::I;
using stage_testing::F;

class HintTreeTest : public stage_testing::StageTest {
 protected:
  // The base fixture comes first and the game is started after it, since the helpers below work on
  // the running game's data and dialog.
  void SetUp() override {
    StageTest::SetUp();
    StartGame();
  }

  // The rows the dialog holds: the stage's (the fixture's dialog is written
  // from content/stage/hints.json).
  const std::vector<StageHintRow>& Rows() { return Get<VornHintDialog>("/Game/HintDialog").Rows(); }

  // Makes the save hold what the row's data says passes it, as a player's
  // progress would: a got item is held unless already used.
  void PassRow(const StageHintRow& row) {
    for (ItemTypes item : row.got)
      if (Status(item) == ItemStatus::None) Data().SaveItemStatus(item, ItemStatus::Belonging);
    for (ItemTypes item : row.used) Data().SaveItemStatus(item, ItemStatus::Used);
    for (LogicFlags flag : row.cleared) SetFlag(flag, kClear);
  }
  void PassRows(int count) {
    for (int i = 0; i < count; ++i) PassRow(Rows()[i]);
  }

  struct Seen {
    std::string hint;
    std::string answer;
    bool answerButton;
    float closeX;
  };
  // The hint dialog opened and rewarded on a device of that language.
  Seen Reward(const std::string& language) {
    platform.language = language;
    GameManager::Instance()->ShowHintDialog();
    Get<HintYesButton>("/Game/HintDialog/Confirm/Yes").onComplete(true);
    Seen seen{Get<engine::Text>("/Game/HintDialog/Hint/HintText").text,
                Get<engine::Text>("/Game/HintDialog/Hint/AnswerText").text,
                At("/Game/HintDialog/Hint/AnswerButton").ActiveSelf(),
                At("/Game/HintDialog/Hint/Close").transform().localPosition.x};
    GameManager::Instance()->HideHintDialog();
    return seen;
  }
  // The row's four texts, each in its language; the answer button and the
  // close button follow the Japanese answer in every language.
  void ExpectRow(int number) {
    ASSERT_LE(number, static_cast<int>(Rows().size()));
    const StageHintRow row = Rows()[number - 1];
    const bool hasAnswer = !row.jAnswer.empty();
    const Seen japanese = Reward("ja");
    EXPECT_EQ(japanese.hint, row.jHint);
    EXPECT_EQ(japanese.answer, row.jAnswer);
    EXPECT_EQ(japanese.answerButton, hasAnswer);
    const Seen french = Reward("fr");
    EXPECT_EQ(french.hint, row.eHint);
    EXPECT_EQ(french.answer, row.eAnswer);
    EXPECT_EQ(french.answerButton, hasAnswer);
    EXPECT_FLOAT_EQ(french.closeX, hasAnswer ? 180.0f : 0.0f);
  }
};

// Walking the chain: with every row before it passed, each row is the first
// one that fails and shows its own texts.
TEST_F(HintTreeTest, EachRowIsShownOnceTheRowsBeforeItArePassed) {
  ASSERT_EQ(Rows().size(), 38u) << "one row a step of the chain";
  for (int number = 1; number <= static_cast<int>(Rows().size()); ++number) {
    SCOPED_TRACE("row " + std::to_string(number));
    ExpectRow(number);
    PassRow(Rows()[number - 1]);
  }
}

// A starting state that the plain walk never reaches, and the row the dialog must then pick.
struct OddCase {
  const char* name;
  int rowsPassed;
  Progress extra;
  // A row number counted from 1, while rowsPassed is a count. Without extra progress it would be
  // rowsPassed + 1; OneGearSet passes 3 rows and still expects 6, because the extra items pass
  // rows 4 and 5.
  int expectedRow;
};

class HintTreeOddCases : public HintTreeTest, public testing::WithParamInterface<OddCase> {};

TEST_P(HintTreeOddCases, SelectTheFirstFailingRow) {
  const OddCase& c = GetParam();
  // The extra progress is applied last, so its statuses win over those that passing the rows has
  // written.
  PassRows(c.rowsPassed);
  Apply(c.extra);
  ExpectRow(c.expectedRow);
}

using S = ItemStatus;

// In OneGearSet item 4 is held but not used, which keeps row 6 open. In OffTheChain the used item
// 2 passes row 1, the missing item 1 stops the search at row 2, and item 24, asked for only in
// rows 36 and 37, changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintTreeOddCases,
    testing::Values(
        // Rows 4 and 5 only ask whether the gears were ever picked up.
        OddCase{"OneGearSet", 3, {{{I(3), S::Used}, {I(4), S::Belonging}}, {}}, 6},
        // The door's flag is asked only after the dart's use.
        OddCase{"DoorSolvedBeforeTheDart", 12, {{}, {{F(11), kClear}}}, 13},
        // Later steps do not count while an earlier one is open.
        OddCase{"OffTheChain", 0, {{{I(2), S::Used}, {I(24), S::Used}}, {}}, 2}),
    [](const testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

// A player who has watched the dream is past "talk to the sleeper": the
// answer takes the hint's place, with no answer button to open.
TEST_F(HintTreeTest, TheDreamSeenTurnsItsHintIntoItsAnswer) {
  PassRows(11);
  ExpectRow(12);
  SetFlag(LogicFlags::LogicFlag017, kClear);
  const StageHintRow row = Rows()[11];
  ASSERT_FALSE(row.answerOnceCleared.empty());
  for (const auto& [language, hint] : {std::pair{"ja", row.jAnswer}, std::pair{"en", row.eAnswer}}) {
    const Seen seen = Reward(language);
    EXPECT_EQ(seen.hint, hint) << language;
    EXPECT_EQ(seen.answer, "");
    EXPECT_FALSE(seen.answerButton);
  }
  PassRow(row);
  ExpectRow(13);
}

TEST_F(HintTreeTest, EverythingUsedShowsTheLastRowAlsoAfterTheClear) {
  // 25 is the highest item number in kRows. Used satisfies both the Got and the Used rows, so
  // together with flag 11 all 37 rows before the last are passed.
  for (int n = 1; n <= 25; ++n) Data().SaveItemStatus(I(n), ItemStatus::Used);
  SetFlag(F(11), kClear);
  ExpectRow(38);
  // The clear mark is stored in the collection file, apart from the items and flags, and setting
  // it must not change which row is chosen.
  EasySaveManager::Save("Moonbay", true, "Collection");
  ExpectRow(38);
}

}  // namespace
