/*
 * Drives a hint dialog through taps on a small scene, with a scripted ad SDK deciding whether the
 * rewarded video pays out, closes early, fails to load or fails to play. A tap on the Yes button
 * asks the ad service for a video, and the service's callback later turns the confirmation view
 * into a hint or an error. The SDK's events arrive in a later frame, so the tests step frames
 * after scripting an outcome and then read back the views, texts and close button position. The
 * hint texts and the count of hints given are static, so the fixture resets them before each boot.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/services/hint_buttons.h"
#include "game/services/hint_dialog.h"
#include "tests/services/ad_service_fixture.h"

namespace {

using ad_service_test::AdServiceObject;
using ad_service_test::AdServiceTest;
using ad_service_test::LoadAnswer;

// Stands in for the stage's hint tree: hands the texts of the moment to
// showText and counts how often the hint was chosen.
class TestHintDialog final : public HintDialog {
 public:
  // In the order of showText's parameters: Japanese hint, English hint, Japanese answer, English
  // answer. Being static, they can be set before the scene creates the component and changed while
  // a video plays.
  static inline std::array<std::string, 4> texts;
  static inline int chosen = 0;
  // Reads the texts when it is called, so whatever a test has stored by the time of the reward is
  // what the dialog shows.
  void showHintMessage() override {
    ++chosen;
    showText(texts[0], texts[1], texts[2], texts[3]);
  }
};

// The two sets differ in every entry, so a text on screen tells which set and which language it
// came from.
const std::array<std::string, 4> kWithAnswer{"ヒント", "A hint.", "答え", "The answer."};
const std::array<std::string, 4> kWithoutAnswer{"ヒントだけ", "Only a hint.", "", ""};

// A hint button, the dialog with its two views, and the ad service.
const char* kScene = R"({"name": "hints", "objects": [
  %ADS%,
  {"name": "Game", "fill": true, "components": [{"type": "GameManager", "hintDialog": "/Game/HintDialog"}], "children": [
    {"name": "HintButton", "rect": [620, 20, 80, 80], "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "/Game", "method": "ShowHintDialog"}]}]},
    {"name": "HintDialog", "active": false, "fill": true, "components": [{"type": "TestHintDialog",
        "confirmHintUI": "/Game/HintDialog/Confirm", "hintUI": "/Game/HintDialog/Hint",
        "hintText": "/Game/HintDialog/Hint/Text", "answerText": "/Game/HintDialog/Hint/Answer",
        "answerButton": "/Game/HintDialog/Hint/AnswerButton", "closeButton": "/Game/HintDialog/Hint/Close"}],
     "children": [
      {"name": "Confirm", "fill": true, "children": [
        {"name": "Yes", "rect": [100, 800, 200, 100], "components": [{"type": "HintYesButton", "hintDialog": "/Game/HintDialog"},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Game/HintDialog/Confirm/Yes", "method": "OnClicked"}]}]},
        {"name": "No", "rect": [420, 800, 200, 100], "components": [{"type": "HintNoButton"},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Game/HintDialog/Confirm/No", "method": "OnClicked"}]}]}]},
      {"name": "Hint", "fill": true, "children": [
        {"name": "Text", "rect": [60, 200, 600, 300], "components": [{"type": "Text", "text": "scene text"}]},
        {"name": "Answer", "rect": [60, 520, 600, 200], "components": [{"type": "Text"}]},
        {"name": "AnswerButton", "rect": [100, 1000, 200, 100], "components": [{"type": "HintAnswerButton", "answerText": "/Game/HintDialog/Hint/Answer"},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": "/Game/HintDialog/Hint/AnswerButton", "method": "OnClicked"}]}]},
        {"name": "Close", "position": [-120, 400], "size": [160, 100], "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "/Game", "method": "HideHintDialog"}]}]}]}
    ]}
  ]}]})";

// Each test starts with the dialog inactive, as the scene declares it, and the first video loaded.
// The helpers look objects up by path on each call and keep no pointers.
class HintDialogTest : public AdServiceTest {
 protected:
  // The scene names its component "TestHintDialog", so the type has to be registered under that
  // name before Boot reads the scene.
  void RegisterTestTypes(engine::TypeRegistry& r) override { r.Add<TestHintDialog>("TestHintDialog", "HintDialog"); }
  void SetUp() override {
    AdServiceTest::SetUp();
    TestHintDialog::texts = kWithAnswer;
    TestHintDialog::chosen = 0;
    std::string scene = kScene;
    // The 5 is the length of "%ADS%"; a longer marker needs a new count, or its tail would stay
    // behind in the JSON.
    scene.replace(scene.find("%ADS%"), 5, AdServiceObject());
    WriteScenes({scene});
    ASSERT_TRUE(runtime->Boot(0));
    Frames(2);  // the advertisements have loaded
  }
  bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
  std::string TextOf(const std::string& path) { return At(path).GetComponent<engine::Text>()->text; }
  engine::Vec3 ClosePosition() { return At("/Game/HintDialog/Hint/Close").transform().localPosition; }
  TestHintDialog& Dialog() { return *At("/Game/HintDialog").GetComponent<TestHintDialog>(); }
  // "confirm", "hint" or "hidden", with "+answer" while the answer shows.
  std::string View() {
    if (!Shown("/Game/HintDialog")) return "hidden";
    std::string view = Shown("/Game/HintDialog/Confirm") ? "confirm" : "";
    // With both views open the result is "confirm+hint", so a test that expects "hint" also proves
    // that the confirmation view has closed.
    if (Shown("/Game/HintDialog/Hint")) view += view.empty() ? "hint" : "+hint";
    // Reads the answer's own flag, not its visibility. An answer left switched on inside a closed
    // hint view gives "confirm+answer", which is how the reopening check catches a stale answer.
    if (At("/Game/HintDialog/Hint/Answer").ActiveSelf()) view += "+answer";
    return view;
  }
};

TEST_F(HintDialogTest, ARewardShowsTheHintOfThatMomentAndTheAnswerOnDemand) {
  Tap("/Game/HintButton");
  EXPECT_EQ(View(), "confirm");
  EXPECT_EQ(Tap("/Game/HintDialog/Confirm/Yes"), "/Game/HintDialog/Confirm/Yes");
  EXPECT_TRUE(ads.CurrentStatus().rewardedShown);
  EXPECT_EQ(View(), "confirm") << "the dialog waits on the confirmation view while the video plays";

  // Changed after the tap on Yes and before the reward. Texts captured at the tap would give "A
  // hint." and "The answer."; the expected ones are "Only a hint." and "Answer two.".
  TestHintDialog::texts = kWithoutAnswer;  // progress made while the video played
  TestHintDialog::texts[2] = "答え2";
  TestHintDialog::texts[3] = "Answer two.";
  ads.Reward();
  Frames(1);
  EXPECT_EQ(TestHintDialog::chosen, 1);
  EXPECT_EQ(View(), "hint");
  EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Text"), "Only a hint.");
  EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Answer"), "Answer two.");
  EXPECT_TRUE(Shown("/Game/HintDialog/Hint/AnswerButton"));
  // The scene places the button at x -120. It moves to 180 while the answer button shows and to 0
  // when it stands alone; y stays at 400.
  EXPECT_EQ(ClosePosition(), (engine::Vec3{180, 400, 0}));

  Tap("/Game/HintDialog/Hint/AnswerButton");
  EXPECT_EQ(View(), "hint+answer");
  // The answer is the last a hint gives: its button goes, the close button takes the middle.
  EXPECT_FALSE(Shown("/Game/HintDialog/Hint/AnswerButton"));
  EXPECT_EQ(ClosePosition(), (engine::Vec3{0, 400, 0}));
  Tap("/Game/HintDialog/Hint/Close");
  EXPECT_EQ(View(), "hidden");
  // Reopened after a revealed answer: the confirmation view alone.
  Tap("/Game/HintButton");
  EXPECT_EQ(View(), "confirm");
  EXPECT_EQ(TestHintDialog::chosen, 1) << "nothing is computed before the next reward";
}

TEST_F(HintDialogTest, ShowTextFollowsTheLanguageAndTheJapaneseAnswerDecidesTheButtons) {
  struct Case {
    std::string language;
    std::array<std::string, 4> texts;
    std::string hint, answer;
    bool answerButton;
    float closeX;
  };
  // "ja-JP" counts as Japanese and "fr" falls back to English. The last two rows separate text
  // from buttons: an answer in English alone is still written to its field, but the empty Japanese
  // answer hides the button and centres the close button at x 0, whatever the language.
  const std::vector<Case> cases{
      {"ja", kWithAnswer, "ヒント", "答え", true, 180},
      {"ja-JP", kWithAnswer, "ヒント", "答え", true, 180},
      {"en", kWithAnswer, "A hint.", "The answer.", true, 180},
      {"fr", kWithAnswer, "A hint.", "The answer.", true, 180},
      {"en", kWithoutAnswer, "Only a hint.", "", false, 0},
      {"en", {"ヒント", "A hint.", "", "An English answer only."}, "A hint.", "An English answer only.", false, 0},
      {"ja", {"ヒント", "A hint.", "答え", ""}, "ヒント", "答え", true, 180},
  };
  Tap("/Game/HintButton");
  for (const Case& c : cases) {
    platform.language = c.language;
    // Several rows in a row expect x 180, so a position left by the row before could hide a
    // missing move. The z of 7 also checks that showText sets z back to 0.
    At("/Game/HintDialog/Hint/Close").transform().localPosition = {-120, 400, 7};
    Dialog().showText(c.texts[0], c.texts[1], c.texts[2], c.texts[3]);
    const std::string where = c.language + " answer \"" + c.texts[2] + "\"";
    EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Text"), c.hint) << where;
    EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Answer"), c.answer) << where;
    // The button's own flag, so the check does not depend on which view is open.
    EXPECT_EQ(At("/Game/HintDialog/Hint/AnswerButton").ActiveSelf(), c.answerButton) << where;
    EXPECT_EQ(ClosePosition(), (engine::Vec3{c.closeX, 400, 0})) << where;
    EXPECT_FALSE(At("/Game/HintDialog/Hint/Answer").ActiveSelf()) << "showText never reveals the answer";
  }
}

TEST_F(HintDialogTest, TheErrorFollowsTheLanguageAndKeepsTheCloseButtonWhereItWas) {
  for (const auto& [language, error] : std::vector<std::pair<std::string, std::string>>{
           {"ja", "広告の取得に失敗しました。"}, {"fr", "Failed to show help."}}) {
    platform.language = language;
    Tap("/Game/HintButton");
    // Leaves an answer button and a close button at x 180 behind, so the checks below can tell
    // what ShowError changes from what it leaves alone.
    Dialog().showText(kWithAnswer[0], kWithAnswer[1], kWithAnswer[2], kWithAnswer[3]);  // an earlier hint
    Dialog().ShowError();
    EXPECT_EQ(View(), "hint") << language;
    EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Text"), error);
    EXPECT_FALSE(Shown("/Game/HintDialog/Hint/AnswerButton"));
    EXPECT_EQ(ClosePosition(), (engine::Vec3{180, 400, 0})) << "the error keeps the close button of the last hint";
    EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Answer"), kWithAnswer[language == "ja" ? 2 : 3]) << "left as it was";
    // Hides the dialog so that the next language opens it afresh.
    Tap("/Game/HintDialog/Hint/Close");
  }
}

TEST_F(HintDialogTest, WhenNoVideoCanBeHadTheErrorViewOpens) {
  // The loaded video is shown and closed without a reward; the next load fails.
  AnswerLoads(LoadAnswer::NoFill);
  // The video loaded during SetUp is still there to be shown; the NoFill answer applies to the
  // loads requested from here on.
  Tap("/Game/HintButton");
  Tap("/Game/HintDialog/Confirm/Yes");
  ads.Close();
  // The first frame delivers the closing, which requests a new video; the second delivers that
  // load's failure, which completes the callback.
  Frames(2);
  EXPECT_EQ(View(), "hint") << "the pending callback completes with false when the next load fails";
  EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Text"), "Failed to show help.");

  // No video at all: the error view opens within the tap.
  Tap("/Game/HintDialog/Hint/Close");
  Tap("/Game/HintButton");
  // Makes sure the next tap takes the path without a video, where the service calls back before
  // its show call returns and no extra frame is needed.
  ASSERT_FALSE(ads.CurrentStatus().rewardedLoaded);
  Tap("/Game/HintDialog/Confirm/Yes");
  EXPECT_EQ(View(), "hint");
  EXPECT_FALSE(Shown("/Game/HintDialog/Hint/AnswerButton"));
  // Covers both rounds: neither error asked for a hint.
  EXPECT_EQ(TestHintDialog::chosen, 0);
}

TEST_F(HintDialogTest, AVideoClosedBeforeTheRewardLeavesTheConfirmationViewAndNoCloses) {
  Tap("/Game/HintButton");
  Tap("/Game/HintDialog/Confirm/Yes");
  ads.Close();
  // Time enough for the closing and the reload. Loads still succeed here, unlike in the test
  // above, so nothing completes the callback and the dialog stays as it was.
  Frames(3);
  EXPECT_EQ(View(), "confirm");
  EXPECT_EQ(TestHintDialog::chosen, 0);
  Tap("/Game/HintDialog/Confirm/No");
  EXPECT_EQ(View(), "hidden");
}

TEST_F(HintDialogTest, AVideoThatFailsToPlayShowsTheError) {
  Tap("/Game/HintButton");
  Tap("/Game/HintDialog/Confirm/Yes");
  // Called once the video has been requested, so the callback is already pending when the failure
  // arrives in the next frame.
  ads.FailShow();
  Frames(1);
  EXPECT_EQ(View(), "hint");
  EXPECT_EQ(TextOf("/Game/HintDialog/Hint/Text"), "Failed to show help.");
}

}  // namespace
