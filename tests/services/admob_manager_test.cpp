#include <gtest/gtest.h>

#include "tests/services/ad_service_fixture.h"

namespace {

using ad_service_test::AdServiceObject;
using ad_service_test::AdServiceTest;
using ad_service_test::CallbackProbe;
using ad_service_test::LoadAnswer;
using Calls = std::vector<std::string>;

// A caller of the service that may go away while its callback is pending.
struct Listener : engine::Component {
  static inline int calls = 0;
  void Done() { ++calls; }
};

class AdmobManagerTest : public AdServiceTest {
 protected:
  void Boot(const std::string& extraFields = "") {
    WriteScenes({R"({"name": "s", "objects": [)" + AdServiceObject("Ads", extraFields) + "]}"});
    ASSERT_TRUE(runtime->Boot(0));
  }
  // Boots and runs until the first loads have been answered.
  void BootLoaded() {
    Boot();
    Frames(2);
    ASSERT_TRUE(ads.CurrentStatus().interstitialLoaded);
    ASSERT_TRUE(ads.CurrentStatus().rewardedLoaded);
  }
  // A new runtime on the same SDK, with the calls of the old one's teardown
  // forgotten.
  void Relaunch() {
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store, &ads});
    ads.calls.clear();
  }
  std::vector<int> Loads() {
    return {ads.Count("LoadBanner"), ads.Count("LoadInterstitial"), ads.Count("LoadRewardBasedVideo")};
  }
};

TEST_F(AdmobManagerTest, StartsTheSdkThenRequestsEveryKindWithThePlatformsIds) {
  const std::vector<std::pair<engine::PlatformKind, std::string>> cases{
      {engine::PlatformKind::Android, "android"},
      {engine::PlatformKind::IPhone, "ios"},
      {engine::PlatformKind::Desktop, "android"},  // the development stand-in for the Android build
  };
  for (const auto& [kind, prefix] : cases) {
    platform.kind = kind;
    Relaunch();
    Boot();
    EXPECT_EQ(ads.calls, Calls{"InitializeMediation"}) << "the wake-up step only initialises the adapter";
    Frames(1);
    EXPECT_EQ(ads.calls, (Calls{"InitializeMediation", "SetiOSAppPauseOnBackground true", "Initialize " + prefix + "-app",
                                "CreateBanner " + prefix + "-banner", "LoadBanner",
                                "CreateInterstitial " + prefix + "-interstitial", "LoadInterstitial",
                                "LoadRewardBasedVideo " + prefix + "-reward"}))
        << prefix;
  }
}

TEST_F(AdmobManagerTest, WithoutNetworkEveryKindIsRetriedFiveSecondsAfterEachFailure) {
  AnswerLoads(LoadAnswer::NoFill);
  Boot();
  Frames(2);  // requested in the first frame, failed at the start of the second
  EXPECT_EQ(Loads(), (std::vector<int>{1, 1, 1}));
  Seconds(4.9);
  EXPECT_EQ(Loads(), (std::vector<int>{1, 1, 1}));
  Seconds(0.2);
  EXPECT_EQ(Loads(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(ads.Count("DestroyBanner"), 1) << "each request replaces the banner";
  EXPECT_EQ(ads.Count("DestroyInterstitial"), 1);

  Seconds(4.8);
  EXPECT_EQ(Loads(), (std::vector<int>{2, 2, 2}));
  Seconds(0.3);
  EXPECT_EQ(Loads(), (std::vector<int>{3, 3, 3}));

  // Once the network is back, the next pass loads everything and the loop
  // goes quiet.
  AnswerLoads(LoadAnswer::Fill);
  Seconds(5.1);
  EXPECT_EQ(Loads(), (std::vector<int>{4, 4, 4}));
  Seconds(20);
  EXPECT_EQ(Loads(), (std::vector<int>{4, 4, 4}));
}

// The retry period is a timer of a loop that sleeps between steps: the
// retries come at the same times with a handful of steps.
TEST_F(AdmobManagerTest, RetriesComeOnTimeWhenTheGameOnlyStepsWhenItAsks) {
  AnswerLoads(LoadAnswer::NoFill);
  Boot();
  Frames(2);
  EXPECT_EQ(Loads(), (std::vector<int>{1, 1, 1}));
  int steps = Sleep(4.9);
  EXPECT_EQ(Loads(), (std::vector<int>{1, 1, 1}));
  steps += Sleep(0.2);
  EXPECT_EQ(Loads(), (std::vector<int>{2, 2, 2}));
  steps += Sleep(4.8);
  EXPECT_EQ(Loads(), (std::vector<int>{2, 2, 2}));
  steps += Sleep(0.3);
  EXPECT_EQ(Loads(), (std::vector<int>{3, 3, 3}));
  EXPECT_LE(steps, 12) << "10 s of retrying";
  AnswerLoads(LoadAnswer::Fill);
  Sleep(5.1);
  EXPECT_EQ(Loads(), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(Sleep(60), 0) << "everything loaded: nothing is due";
}

TEST_F(AdmobManagerTest, ABannerFailureAloneAlsoRerequestsAVideoThatIsNotLoaded) {
  // The video is still loading at the retry pass (Hold) or has loaded (Fill).
  for (const auto& [videoAnswer, videoLoads] :
       std::vector<std::pair<LoadAnswer, int>>{{LoadAnswer::Hold, 2}, {LoadAnswer::Fill, 1}}) {
    Relaunch();
    ads.answer = [videoAnswer = videoAnswer](engine::AdKind kind) {
      if (kind == engine::AdKind::Banner) return LoadAnswer::NoFill;
      return kind == engine::AdKind::RewardedVideo ? videoAnswer : LoadAnswer::Fill;
    };
    Boot();
    Frames(2);
    Seconds(5.1);
    EXPECT_EQ(Loads(), (std::vector<int>{2, 1, videoLoads})) << "video loads " << videoLoads;
  }
}

TEST_F(AdmobManagerTest, ShowingWithNothingLoadedCallsBackBeforeItReturns) {
  AnswerLoads(LoadAnswer::Hold);
  Boot();
  Frames(1);
  CallbackProbe interstitial, reward;
  Service().ShowInterstitial(interstitial.Interstitial());
  Service().ShowRewardBasedVideo(reward.Reward());
  EXPECT_EQ(interstitial.calls, 1);
  EXPECT_EQ(reward.calls, 1);
  EXPECT_FALSE(reward.lastRewarded);
  EXPECT_EQ(ads.Count("Show"), 0);
  Frames(60);
  EXPECT_EQ(interstitial.calls, 1) << "nothing was left pending";
}

TEST_F(AdmobManagerTest, AnEmptyUnitIdSwitchesItsKindOff) {
  AnswerLoads(LoadAnswer::NoFill);
  Boot(R"(, "androidInterstitialUnitId": "", "androidBannerUnitId": "")");
  Frames(2);
  Seconds(10.1);
  EXPECT_EQ(ads.Count("CreateBanner"), 0);
  EXPECT_EQ(ads.Count("CreateInterstitial"), 0);
  EXPECT_EQ(ads.Count("LoadRewardBasedVideo"), 3);
  CallbackProbe probe;
  Service().ShowInterstitial(probe.Interstitial());
  EXPECT_EQ(probe.calls, 1);
}

TEST_F(AdmobManagerTest, AnOpeningInterstitialCallsBackOnceAndItsClosingOnlyRequestsANewOne) {
  BootLoaded();
  CallbackProbe probe;
  Service().ShowInterstitial(probe.Interstitial());
  EXPECT_EQ(probe.calls, 0) << "the SDK's events never arrive inside the call that caused them";
  Frames(1);
  EXPECT_EQ(probe.calls, 1);

  ASSERT_EQ(ads.Close(), engine::AdTestControl::Outcome::Done);
  Frames(1);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(ads.Count("DestroyInterstitial"), 1);
  EXPECT_EQ(ads.Count("LoadInterstitial"), 2);
  Frames(1);
  EXPECT_TRUE(ads.CurrentStatus().interstitialLoaded);
}

TEST_F(AdmobManagerTest, AVideoClosedBeforeTheRewardCallsNothingAndALaterShowReplacesTheCallback) {
  BootLoaded();
  CallbackProbe first, second;
  Service().ShowRewardBasedVideo(first.Reward());
  Frames(1);
  ads.Close();
  Frames(2);  // closed, then the next video loaded
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(ads.Count("LoadRewardBasedVideo"), 2);
  ASSERT_TRUE(ads.CurrentStatus().rewardedLoaded);

  Service().ShowRewardBasedVideo(second.Reward());
  ads.Reward();
  Frames(1);
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_TRUE(second.lastRewarded);

  // Called once, then cleared: a later failure finds nothing pending.
  AnswerLoads(LoadAnswer::NoFill);
  ads.Close();
  Frames(2);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(AdmobManagerTest, APendingVideoCallbackCompletesWithFalseWhenTheNextLoadFails) {
  BootLoaded();
  CallbackProbe probe;
  Service().ShowRewardBasedVideo(probe.Reward());
  AnswerLoads(LoadAnswer::NoFill);
  ads.Close();
  Frames(2);  // closed, then the reload failed
  EXPECT_EQ(probe.calls, 1);
  EXPECT_FALSE(probe.lastRewarded);
}

// The SDK can report an advertisement loaded and then fail to put it on the
// screen. Its caller must hear back all the same, or the back key and the home
// button would never reach the title and the hint dialog would wait for good.
TEST_F(AdmobManagerTest, AShowFailureCompletesThePendingCallbackAndRetriesTheKind) {
  for (const bool interstitial : {true, false}) {
    Relaunch();
    BootLoaded();
    CallbackProbe probe;
    ads.FailShow();  // the next show fails
    if (interstitial)
      Service().ShowInterstitial(probe.Interstitial());
    else
      Service().ShowRewardBasedVideo(probe.Reward());
    EXPECT_EQ(probe.calls, 0);
    Frames(1);
    EXPECT_EQ(probe.calls, 1) << (interstitial ? "interstitial" : "video");
    EXPECT_FALSE(probe.lastRewarded);
    Seconds(5.1);
    EXPECT_EQ(ads.Count(interstitial ? "LoadInterstitial" : "LoadRewardBasedVideo"), 2);
  }
}

TEST_F(AdmobManagerTest, ACallbackWhoseObjectIsGoneIsSkipped) {
  BootLoaded();
  engine::GameObject& o = runtime->CreateObject("Listener");
  Listener* listener = o.AddComponent<Listener>();
  Listener::calls = 0;
  // Asked and destroyed within one frame; the opening arrives in the next.
  runtime->Post([&] {
    Service().ShowInterstitial(OnCompleteInterstitial::Bind(listener, &Listener::Done));
    o.Destroy();
  });
  Frames(2);
  EXPECT_EQ(ads.Count("ShowInterstitial"), 1);
  EXPECT_EQ(Listener::calls, 0);
}

TEST_F(AdmobManagerTest, ACopyInALaterSceneRemovesItselfAndTheFirstKeepsItsPendingCallback) {
  WriteScenes({R"({"name": "first", "objects": [)" + AdServiceObject("Ads") + "]}",
               R"({"name": "second", "objects": [)" + AdServiceObject("OtherAds") + "]}"});
  ASSERT_TRUE(runtime->Boot(0));
  Frames(2);
  AdmobManager* first = AdmobManager::Instance();
  CallbackProbe probe;
  first->ShowRewardBasedVideo(probe.Reward());

  runtime->LoadScene(1);
  Frames(2);
  int services = 0;
  runtime->ForEachObject([&](engine::GameObject& o) { services += o.GetComponent<AdmobManager>() != nullptr; });
  EXPECT_EQ(services, 1);
  EXPECT_EQ(AdmobManager::Instance(), first);
  EXPECT_EQ(runtime->FindPath("/OtherAds"), nullptr);
  EXPECT_EQ(ads.Count("InitializeMediation"), 2) << "the copy's wake-up still initialises the adapter";
  EXPECT_EQ(ads.Count("Initialize "), 1) << "only the survivor starts";

  ads.Reward();
  Frames(1);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_TRUE(probe.lastRewarded);
}

TEST_F(AdmobManagerTest, DestructionDestroysTheBannerThenTheInterstitial) {
  BootLoaded();
  ads.calls.clear();
  runtime->FindPath("/Ads")->Destroy();
  Frames(1);
  EXPECT_EQ(ads.calls, (Calls{"DestroyBanner", "DestroyInterstitial"}));
}

}  // namespace
