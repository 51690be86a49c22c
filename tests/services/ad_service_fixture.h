#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backends/headless/scripted_ad_sdk.h"
#include "game/services/admob_manager.h"
#include "tests/support/engine_fixture.h"

namespace ad_service_test {

using LoadAnswer = headless::ScriptedAdSdk::LoadAnswer;

// An ad service object with an id for every kind on both platforms.
inline std::string AdServiceObject(const std::string& name = "Ads", const std::string& extraFields = "") {
  return R"({"name": ")" + name + R"(", "components": [{"type": "AdmobManager",
      "iosAppId": "ios-app", "iosBannerUnitId": "ios-banner",
      "iosInterstitialUnitId": "ios-interstitial", "iosRewardUnitId": "ios-reward",
      "androidAppId": "android-app", "androidBannerUnitId": "android-banner",
      "androidInterstitialUnitId": "android-interstitial", "androidRewardUnitId": "android-reward")" +
         extraFields + "}]}";
}

// A runtime whose advertisements come from a scripted SDK.
class AdServiceTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(types, *loader, engine::Services{&platform, &sound, store, &ads});
  }
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  void AnswerLoads(LoadAnswer answer) {
    ads.answer = [answer](engine::AdKind) { return answer; };
  }
  AdmobManager& Service() { return *AdmobManager::Instance(); }

  headless::ScriptedAdSdk ads;
};

// Counts the calls of a one-shot callback and remembers the last argument.
struct CallbackProbe {
  int calls = 0;
  bool lastRewarded = false;
  OnCompleteInterstitial Interstitial() {
    return OnCompleteInterstitial::Function([this] { ++calls; });
  }
  OnCompleteReward Reward() {
    return OnCompleteReward::Function([this](bool rewarded) {
      ++calls;
      lastRewarded = rewarded;
    });
  }
};

}  // namespace ad_service_test
