/*
 * Drives the simulated ad SDK through a running engine: an ad is loaded, shown, tapped and closed
 * by stepping frames. The tests then look at the events raised, the objects the SDK puts into the
 * scene and what a tap hits. Taps and ad events are handled in a frame, so a test acts, runs a
 * frame and then checks. Waits end just short of and just past the two delays set in SetUp(), to
 * pin down when a result arrives.
 */
#include <gtest/gtest.h>

#include "engine/ads/simulated_ad_sdk.h"
#include "engine/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace {

// Counts how often each event of the ads under test was raised.
struct EventCounts {
  // failedToLoad and closed count for an interstitial and a video alike; rewarded comes from
  // Video() alone, opening and failedToShow from Interstitial() alone.
  int failedToLoad = 0, opening = 0, closed = 0, rewarded = 0, failedToShow = 0;
};

class SimulatedAdSdkTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Assigning the new runtime directly would build it while the old one still lives; the reset
    // ends the old one first.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store, &sdk});
    // A scene button under the advertisement, to show that taps do not reach it.
    WriteScenes({R"({"name": "s", "objects": [
      {"name": "Game", "fill": true, "components": [{"type": "Image"}, {"type": "Button"}]}]})"});
    ASSERT_TRUE(runtime->Boot(0));
    // The waits below depend on these two values: 0.9 s and 1.1 s lie on either side of the load,
    // 2.9 s and 3.1 s on either side of the reward.
    sdk.loadSeconds = 1;
    sdk.rewardSeconds = 3;
  }
  // Counts 60 frames to the second: 0.9 gives 54 frames, 1.1 gives 66. Rounding keeps a product
  // that lands a hair under a whole number from losing a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  std::unique_ptr<engine::InterstitialAd> Interstitial() {
    auto ad = sdk.CreateInterstitial("unit");
    counting.Add(ad->adFailedToLoad.Connect(Count(counts.failedToLoad)));
    counting.Add(ad->adOpening.Connect(Count(counts.opening)));
    counting.Add(ad->adClosed.Connect(Count(counts.closed)));
    counting.Add(ad->adFailedToShow.Connect(Count(counts.failedToShow)));
    return ad;
  }
  // The SDK keeps the video object and lends a reference, unlike an interstitial, which its caller
  // owns. Each call connects another set of handlers, so a test calls this once.
  engine::RewardBasedVideoAd& Video() {
    auto& video = sdk.RewardBasedVideo();
    counting.Add(video.adFailedToLoad.Connect(Count(counts.failedToLoad)));
    counting.Add(video.adRewarded.Connect(Count(counts.rewarded)));
    counting.Add(video.adClosed.Connect(Count(counts.closed)));
    return video;
  }
  // The handler holds a reference, so the counter must stay where it is while connected. Assigning
  // counts = {} is fine: it zeroes the same integers.
  engine::Event<>::Handler Count(int& counter) {
    return engine::Event<>::Handler::Function([&counter] { ++counter; });
  }
  engine::Subscriptions counting;
  // The path of the button a tap at the point clicks, or "".
  std::string TapAt(engine::Vec2 point) {
    // A queued tap is handled by the next frame, so the frame must run before its results are
    // read.
    runtime->GetInput().QueueTap(point);
    Frames(1);
    const auto& taps = runtime->LastFrameTaps();
    return taps.empty() ? "" : taps.front().clickedPath;
  }
  // For buttons that remove their own object: the frame's tap results would
  // name a destroyed button, so only the tap is made.
  void TapCentreOf(const std::string& path) {
    // The object must exist and be placed already; its position is read before the tap that
    // removes it.
    const engine::Vec3 p = runtime->FindPath(path)->transform().Position();
    runtime->GetInput().QueueTap({p.x, p.y});
    Frames(1);
  }

  // Built on the same platform object the runtime gets, so a test changes the network or the
  // language there for both.
  engine::SimulatedAdSdk sdk{platform};
  EventCounts counts;
};

TEST_F(SimulatedAdSdkTest, LoadsSucceedAfterTheDelayOnlyWithANetworkAndFill) {
  struct Case {
    engine::Reachability net;
    bool fill;
    bool loads;
  };
  for (const Case& c : {Case{engine::Reachability::ViaLocalAreaNetwork, true, true},
                        Case{engine::Reachability::ViaCarrierDataNetwork, true, true},
                        Case{engine::Reachability::NotReachable, true, false},
                        Case{engine::Reachability::ViaLocalAreaNetwork, false, false}}) {
    platform.reachability = c.net;
    sdk.fill = c.fill;
    // Handlers of the earlier cases' ads count into the same struct, so each case starts from
    // zero.
    counts = {};
    auto ad = Interstitial();
    ad->LoadAd({});
    Seconds(0.9);
    // After 54 of the 60 frames neither outcome may show: a failure waits out the delay just as a
    // success does.
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(counts.failedToLoad, 0);
    Seconds(0.2);
    EXPECT_EQ(ad->IsLoaded(), c.loads) << engine::ReachabilityName(c.net) << " fill " << c.fill;
    EXPECT_EQ(counts.failedToLoad, c.loads ? 0 : 1);
  }
}

TEST_F(SimulatedAdSdkTest, AnInterstitialCoversEverythingUntilItsCloseButtonIsTapped) {
  auto ad = Interstitial();
  ad->LoadAd({});
  Seconds(1.1);
  ad->Show();
  EXPECT_EQ(counts.opening, 0) << "delivered at the start of the next frame";
  EXPECT_EQ(TapAt({360, 640}), "") << "the advertisement takes the tap; the scene beneath does not";
  EXPECT_EQ(counts.opening, 1);
  EXPECT_TRUE(sdk.CurrentStatus().interstitialShown);

  TapCentreOf("/TestInterstitial/Close");
  // The tap's own frame handles the click; one more lets the closed event arrive and the overlay
  // go.
  Frames(1);
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(runtime->FindPath("/TestInterstitial"), nullptr);
  EXPECT_FALSE(ad->IsLoaded()) << "one object serves one showing";
  // The same point as before now reaches the scene's button, which proves that the overlay took
  // the first tap and that it did not simply miss.
  EXPECT_EQ(TapAt({360, 640}), "/Game");
}

TEST_F(SimulatedAdSdkTest, ARewardedVideoCountsDownThenRewardsAndOffersItsCloseButton) {
  auto& video = Video();
  video.LoadAd({}, "unit");
  Seconds(1.1);
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  Frames(1);
  auto* countdown = runtime->FindPath("/TestRewardedVideo/Countdown")->GetComponent<engine::Text>();
  EXPECT_EQ(countdown->text, "Reward in 3 s");
  EXPECT_FALSE(runtime->FindPath("/TestRewardedVideo/Close")->ActiveSelf());
  // With the frame after Show() this makes 175 frames, under the 180 of a 3 s countdown; the next
  // 12 bring it to 187.
  Seconds(2.9);
  EXPECT_EQ(counts.rewarded, 0);
  Seconds(0.2);
  EXPECT_EQ(counts.rewarded, 1);
  ASSERT_TRUE(runtime->FindPath("/TestRewardedVideo/Close")->ActiveSelf());
  TapCentreOf("/TestRewardedVideo/Close");
  Frames(1);
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(counts.rewarded, 1);
  EXPECT_EQ(runtime->FindPath("/TestRewardedVideo"), nullptr);
}

// On a Japanese device every text of the test advertisements is Japanese,
// as the game's own are; the overlay hides what lies beneath it.
TEST_F(SimulatedAdSdkTest, TheTestAdvertisementsSpeakTheDevicesLanguage) {
  platform.language = "ja";
  const auto text = [&](const std::string& path) { return runtime->FindPath(path)->GetComponent<engine::Text>()->text; };
  auto ad = Interstitial();
  ad->LoadAd({});
  Seconds(1.1);
  ad->Show();
  Frames(1);
  EXPECT_EQ(text("/TestInterstitial/Label"), "テスト広告");
  EXPECT_EQ(text("/TestInterstitial/Note"), "閉じるとゲームに戻ります");
  // Full alpha: nothing of the game shows through.
  EXPECT_EQ(runtime->FindPath("/TestInterstitial")->GetComponent<engine::Image>()->color.a, 1.0f);
  TapCentreOf("/TestInterstitial/Close");

  auto& video = Video();
  video.LoadAd({}, "unit");
  Seconds(1.1);
  video.Show();
  Frames(1);
  EXPECT_EQ(text("/TestRewardedVideo/Label"), "テスト動画");
  EXPECT_EQ(text("/TestRewardedVideo/Countdown"), "報酬まであと3秒");
  Seconds(3.1);
  EXPECT_EQ(text("/TestRewardedVideo/Countdown"), "報酬を獲得しました");
  EXPECT_EQ(text("/TestRewardedVideo/Close"), "閉じる");
}

// The loads and the countdown are timers of a loop that sleeps between
// steps: each label and the reward come when they would with every frame.
TEST_F(SimulatedAdSdkTest, LoadsAndTheCountdownWakeAGameThatOnlyStepsWhenItAsks) {
  auto& video = Video();
  video.LoadAd({}, "unit");
  int steps = Sleep(0.9);
  EXPECT_FALSE(video.IsLoaded());
  steps += Sleep(0.2);
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  // Puts the checks 0.05 s past each change of the label, so the 1 s sleeps below end at 1.05,
  // 2.05 and 3.05 s of the countdown.
  steps += Sleep(0.05);
  auto* countdown = runtime->FindPath("/TestRewardedVideo/Countdown")->GetComponent<engine::Text>();
  EXPECT_EQ(countdown->text, "Reward in 3 s");
  steps += Sleep(1.0);
  EXPECT_EQ(countdown->text, "Reward in 2 s");
  steps += Sleep(1.0);
  EXPECT_EQ(countdown->text, "Reward in 1 s");
  EXPECT_EQ(counts.rewarded, 0);
  steps += Sleep(1.0);
  EXPECT_EQ(counts.rewarded, 1);
  EXPECT_EQ(countdown->text, "Reward earned");
  // The sleeps add up to 4.15 s, which would be 249 steps at 60 a second.
  EXPECT_LE(steps, 16) << "4 s with a load and a countdown";
  // Once the reward is given no timer is left; the advertisement waits for a tap without waking
  // the loop.
  EXPECT_EQ(Sleep(30), 0);
}

TEST_F(SimulatedAdSdkTest, TheControlCallsActOnTheAdvertisementOnTheScreen) {
  auto& video = Video();
  EXPECT_EQ(sdk.Reward(), engine::AdTestControl::Outcome::NothingShown);
  EXPECT_EQ(sdk.Close(), engine::AdTestControl::Outcome::NothingShown);
  video.LoadAd({}, "unit");
  Seconds(1.1);
  video.Show();
  EXPECT_EQ(sdk.Reward(), engine::AdTestControl::Outcome::Done) << "the countdown is cut short";
  EXPECT_EQ(sdk.Reward(), engine::AdTestControl::Outcome::NothingShown) << "one reward per showing";
  EXPECT_EQ(sdk.Close(), engine::AdTestControl::Outcome::Done);
  // Reward() and Close() answer at once, but their events are counted only after a frame has run.
  Frames(1);
  EXPECT_EQ(counts.rewarded, 1);
  EXPECT_EQ(counts.closed, 1);

  // With nothing on the screen, a failure is kept for the next show.
  int failedToShow = 0;
  // Video() does not connect this event, so the test adds its own counter.
  counting.Add(video.adFailedToShow.Connect(Count(failedToShow)));
  video.LoadAd({}, "unit");
  Seconds(1.1);
  sdk.FailShow();
  video.Show();
  Frames(1);
  EXPECT_EQ(failedToShow, 1);
  EXPECT_EQ(runtime->FindPath("/TestRewardedVideo"), nullptr);
  // A failed show uses up the loaded video too; it must be loaded again.
  EXPECT_FALSE(video.IsLoaded());
}

TEST_F(SimulatedAdSdkTest, ALoadedBannerIsAStripThatTakesNoTapsAndGoesWithItsObject) {
  auto banner = sdk.CreateBanner("unit", engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  banner->LoadAd({});
  Seconds(1.1);
  EXPECT_TRUE(sdk.CurrentStatus().bannerLoaded);
  ASSERT_NE(runtime->FindPath("/TestBanner"), nullptr);
  // The strip is at the bottom, where this tap falls, and the scene's button still gets the click.
  EXPECT_EQ(TapAt({360, 1250}), "/Game");
  banner.reset();
  Frames(1);
  EXPECT_EQ(runtime->FindPath("/TestBanner"), nullptr);
}

}  // namespace
