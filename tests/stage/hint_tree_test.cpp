#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/services/hint_buttons.h"
#include "tests/stage/stage_test_support.h"

namespace {

using stage_testing::kClear;
using stage_testing::Progress;

// What takes the player past one step of the chain: items picked up, items
// used, or a flag cleared. Numbers are 1-based: Item001 is 1.
struct Pass {
  enum Kind { Nothing, Got, Used, Flag } kind = Nothing;
  std::vector<int> numbers;
};

// One row of the hint tree as the player must see it.
struct Row {
  int number;
  Pass pass;  // what gets past this row; the last row is never passed
  std::string jHint;
  std::string eHint;
  std::string jAnswer;
  std::string eAnswer;
};

const std::array<Row, 38> kRows{{
    {1, {Pass::Got, {2}},
     "テーブルの上にあるケーキスタンドを調べてみよう",
     "Examine the cake stand on the table.",
     "入り口の近くにあるタンスの一番上にケーキの高さを入力しよう",
     "Enter the height of the cake in the top drawer near the entrance."},
    {2, {Pass::Got, {1}},
     "鍵を使って、タンスを開けよう",
     "Open the second drawer from the top using the key.",
     "",
     ""},
    {3, {Pass::Used, {1}},
     "テーブルにいるねずみさんに砂糖を渡そう",
     "Give suger to the mouse at the table.",
     "",
     ""},
    {4, {Pass::Got, {3}},
     "紅茶に砂糖を入れる順番を確認しよう",
     "Check the order to put suger in the tea.",
     "タンスの一番上に砂糖を入れる順番を入力しよう",
     "Enter the order to put suger in the top drawer."},
    {5, {Pass::Got, {4}},
     "棚の装飾にある模様を確認しよう",
     "Check the pattern on the shelf decoration.",
     "入り口の近くにあるタンスの一番下に模様の回転を入力しよう(ツルの位置を確認しよう)",
     "Enter the pattern rotation in the bottom drawer near the entrance.(Check the position of the vine.)"},
    {6, {Pass::Used, {3, 4}},
     "入り口の近くにある模型の下に歯車をセットしよう",
     "Set the gear under the model near the entrance.",
     "",
     ""},
    {7, {Pass::Got, {5}},
     "入り口の近くにある模型の上のボタンを押してみよう",
     "Press the button on the model near the entrance.",
     "ソファの左にあるチェストにひよこが旗を上げる順番を入力しよう",
     "Enter the order in which the chick raises the flag in the left chest of the sofa."},
    {8, {Pass::Used, {5}},
     "鍵を使って隣の部屋に行こう",
     "Go to the next room using the key.",
     "",
     ""},
    {9, {Pass::Got, {6}},
     "各部屋の窓枠と蜂の位置を確認しよう",
     "Check the window frame and bee position.",
     "最初の部屋のタンスの一番下に窓枠の形を入力しよう(蜂の位置を確認しよう)",
     "Enter the shape of the window frame in the bottom drawer in the first room.(Check the position of the bee.)"},
    {10, {Pass::Used, {6}},
     "ソファにいるねずみさんにハサミを渡そう",
     "Give scissors to the mouse on the sofa.",
     "",
     ""},
    {11, {Pass::Got, {7}},
     "ソファの前にある箱の中を確認しよう",
     "Check inside the box in front of the sofa.",
     "緑のチェストに発泡スチロールの長さを入力しよう",
     "Enter the object length in the green chest."},
    {12, {Pass::Got, {9}},
     "机で寝ているねずみさんに話しかけよう",
     "Talk to the mouse sleeping in front of the desk.",
     "ソファの右にあるチェストに夢に出てくる本の表紙を入力しよう",
     "Enter the book cover in the dream in the right chest of the sofa."},
    {13, {Pass::Used, {9}},
     "ダーツを使って、風船を割ろう",
     "Break a balloon by the dart.",
     "",
     ""},
    {14, {Pass::Flag, {11}},
     "ソファにいるねずみさんの帽子と壁に掛かっている写真を確認しよう",
     "Check the hat of the mouse on the sofa and the pictures on the wall.",
     "暖炉のある部屋のドアに帽子のタグの順に写真の位置を入力しよう",
     "Enter photo's position in the order of hat tags on the door in the fireplace room."},
    {15, {Pass::Got, {10}},
     "小部屋にある木箱の上を確認しよう",
     "Check on the wooden box in the small room.",
     "",
     ""},
    {16, {Pass::Got, {8}},
     "暖炉の部屋にある緑のチェストの上を調べてみよう",
     "Examine on the green chest in the fireplace room.",
     "",
     ""},
    {17, {Pass::Got, {12}},
     "ナイフを使って、持っているレモンを切ってみよう",
     "Cut the lemon we have with a knife.",
     "",
     ""},
    {18, {Pass::Got, {11}},
     "小部屋にある甲冑を調べてみよう",
     "Check the armors in the small room.",
     "小部屋にある木箱に甲冑の穴の形を入力しよう(頭部の模様を確認しよう)",
     "Enter the hole shape on the armors in the wooden box in the small room.(Check the shape of the head.)"},
    {19, {Pass::Got, {13}},
     "テーブルの前にいるねずみさんにティーカップを渡そう",
     "Give a tea cup to the mouse in front of the table.",
     "",
     ""},
    {20, {Pass::Got, {14}},
     "紅茶にレモンを入れよう",
     "Put the lemon you have in the tea.",
     "",
     ""},
    {21, {Pass::Used, {14}},
     "紅茶を机の前のねずみさんに渡そう",
     "Give the tea to the mouse in front of the desk.",
     "",
     ""},
    {22, {Pass::Got, {16}},
     "机の上にある消しゴムの大きさを確認しよう",
     "Check the size of the erasers on the desk.",
     "暖炉のある部屋のタンスの一番上に消しゴムの大きさを入力しよう",
     "Enter the size of the erasers in the top drawer in a fireplace room."},
    {23, {Pass::Used, {16}},
     "ソファにいるねずみさんにマントを渡そう",
     "Give the cloak to the mouse on the sofa.",
     "",
     ""},
    {24, {Pass::Got, {17}},
     "ソファにいるねずみさんのマントを調べてみよう",
     "Check the mouse on the sofa.",
     "入り口の近くにいるタンスの2段目にボタンの模様を入力しよう",
     "Enter the button patterns on the second drawer from the top near the entrance."},
    {25, {Pass::Got, {18}},
     "持っているマッチに火をつけよう",
     "Light the match you have.",
     "",
     ""},
    {26, {Pass::Got, {15}},
     "釘抜きを使って、小部屋にある木箱を開こう",
     "Open the wooden box in the small room with a nail puller.",
     "",
     ""},
    {27, {Pass::Used, {15, 18}},
     "薪とマッチを使って暖炉に火をつけよう",
     "Light up the fireplace using the firewood and match.",
     "",
     ""},
    {28, {Pass::Got, {19}},
     "壁に掛かっている地図と暖炉の床を確認しよう",
     "Check the fireplace floor and the map on the wall.",
     "棚の上の箱に模様と同じ位置にあるピンの色を入力しよう",
     "Enter the color of the pin in the same position as the pattern in the box on the shlef."},
    {29, {Pass::Used, {19}},
     "ソファにいるねずみさんに虫めがねを渡そう",
     "Give the magnifying glass to the mouse on the sofa.",
     "",
     ""},
    {30, {Pass::Got, {20}},
     "ソファにいるねずみさんに話しかけよう",
     "Talk to the mouse on the sofa.",
     "暖炉のある部屋のタンスの一番下に紙に描かれた棒の角度を入力しよう",
     "Enter the angle of the pole drawn on the paper in the bottom drawer in the fireplace room."},
    {31, {Pass::Got, {25}},
     "ペンチを使って、銅像の下の袋を手に入れよう",
     "Get a bag under the statues with nipper.",
     "",
     ""},
    {32, {Pass::Got, {21}},
     "持っている袋を調べてみよう",
     "Check the bag you have.",
     "",
     ""},
    {33, {Pass::Got, {22}},
     "ソファにいるねずみさんにキャンディーを渡そう",
     "Give the candy to the mouse on the sofa.",
     "",
     ""},
    {34, {Pass::Got, {23}},
     "鍵を使って、暖炉のある部屋のタンスの真ん中を開こう",
     "Check the boxes lined up in the navy blue door room.",
     "",
     ""},
    {35, {Pass::Used, {23}},
     "ドライバーを使って、暖炉の上の柵を開けよう",
     "Open the fence above the fireplace.",
     "",
     ""},
    {36, {Pass::Got, {24}},
     "暖炉の中のはしごを調べてみよう",
     "Check the ladder in the fireplace.",
     "",
     ""},
    {37, {Pass::Used, {24}},
     "机にいるねずみさんに鉛筆を渡そう",
     "Give a pencil to the mouse in front of the desk.",
     "",
     ""},
    {38, {},
     "部屋にある花瓶の形と机のねずみさんが描いた絵を確認しよう",
     "Check the shape of the vase and the picture on the desk.",
     "天井の柵に花瓶の形を入力しよう(花の描かれた位置を確認しよう)",
     "Enter the shape of the vase on the ceiling fence.(Check the position of the flowers in the picture.)"},
}};

using stage_testing::I;
using stage_testing::F;

class HintTreeTest : public stage_testing::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartGame();
  }

  void PassRow(const Row& row) {
    for (int n : row.pass.numbers) {
      switch (row.pass.kind) {
        case Pass::Got:
          if (Status(I(n)) == ItemStatus::None) Data().SaveItemStatus(I(n), ItemStatus::Belonging);
          break;
        case Pass::Used: Data().SaveItemStatus(I(n), ItemStatus::Used); break;
        case Pass::Flag: SetFlag(F(n), kClear); break;
        case Pass::Nothing: break;
      }
    }
  }
  void PassRows(int count) {
    for (int i = 0; i < count; ++i) PassRow(kRows[i]);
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
    const Row& row = kRows[number - 1];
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
  for (const Row& row : kRows) {
    SCOPED_TRACE("row " + std::to_string(row.number));
    ExpectRow(row.number);
    PassRow(row);
  }
}

struct OddCase {
  const char* name;
  int rowsPassed;
  Progress extra;
  int expectedRow;
};

class HintTreeOddCases : public HintTreeTest, public testing::WithParamInterface<OddCase> {};

TEST_P(HintTreeOddCases, SelectTheFirstFailingRow) {
  const OddCase& c = GetParam();
  PassRows(c.rowsPassed);
  Apply(c.extra);
  ExpectRow(c.expectedRow);
}

using S = ItemStatus;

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
  const Row& row = kRows[11];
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
  for (int n = 1; n <= 25; ++n) Data().SaveItemStatus(I(n), ItemStatus::Used);
  SetFlag(F(11), kClear);
  ExpectRow(38);
  EasySaveManager::Save("Moonbay", true, "Collection");
  ExpectRow(38);
}

}  // namespace
