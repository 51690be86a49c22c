#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ad_sdk.h"
#include "engine/core/event.h"
#include "game/state/scene_singleton.h"

namespace engine {
class TypeRegistry;
}

// One-shot completion callbacks of the ad service. They are bound to a live
// object (`OnCompleteInterstitial::Bind(this, &HomeButton::onComplete)`); one
// whose object has gone by the time it is due is skipped.
using OnCompleteInterstitial = engine::Event<>::Handler;
using OnCompleteReward = engine::Event<bool>::Handler;

// The game's one gateway to the advertisement SDK. Keeps a banner, an
// interstitial and a rewarded video ready, re-requests every kind that is
// missing or failed once per RetryPeriod of frame time while any load has
// failed, and reports the end of each showing through a one-shot callback.
// When nothing can be shown the callback completes at once, before the
// request returns, so the game never waits on the SDK.
//
// A pending callback is replaced by a new request without being called. A
// callback is called, then cleared: one that asks again from inside has its
// new callback cleared as well.
//
// The first service object lives through every scene change; a copy in a
// later scene removes itself.
class AdmobManager final : public SceneSingleton<AdmobManager> {
 public:
  static constexpr float RetryPeriod = 5.0f;

  AdmobManager() { WantUpdate(); }
  static void Register(engine::TypeRegistry& registry);

  void ShowInterstitial(OnCompleteInterstitial callback);
  void ShowRewardBasedVideo(OnCompleteReward callback);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  std::string iosAppId;
  std::string iosBannerUnitId;
  std::string iosInterstitialUnitId;
  std::string iosRewardUnitId;
  std::string androidAppId;
  std::string androidBannerUnitId;
  std::string androidInterstitialUnitId;
  std::string androidRewardUnitId;

 private:
  struct PlatformIds {
    const std::string& appId;
    const std::string& bannerUnitId;
    const std::string& interstitialUnitId;
    const std::string& rewardUnitId;
  };
  // The identifiers of the platform the game runs as; the desktop
  // development environment stands in for the Android build.
  PlatformIds Ids() const;
  static engine::AdSdk* Sdk();

  static engine::AdRequest CreateAdRequest();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  void HandleAdFailedToLoad();
  void HandleInterstitialOpening();
  void HandleInterstitialClosed();
  void HandleInterstitialFailedToLoad();
  void HandleInterstitialFailedToShow();
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoFailedToLoad();
  void HandleRewardBasedVideoFailedToShow();
  void CompleteInterstitial();
  void CompleteReward(bool rewarded);

  std::optional<OnCompleteInterstitial> onCompleteInterstitial;
  std::optional<OnCompleteReward> onCompleteReward;
  // The handlers on the SDK's objects, which may outlive this service (the
  // rewarded video is the SDK's own) or be replaced by a new request.
  engine::Subscriptions videoConnections;
  engine::ScopedConnection bannerConnection;
  engine::Subscriptions interstitialConnections;
  std::unique_ptr<engine::BannerView> bannerView;
  std::unique_ptr<engine::InterstitialAd> interstitial;
  engine::Ref<engine::RewardBasedVideoAd> rewardBasedVideo;
  float elapsedTime = 0;
  bool loadBanner = true;
  bool loadInterstitial = true;
  bool loadReward = true;
};
