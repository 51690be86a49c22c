#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Platform;

// Stands in for the real advertisement SDK on desktop, so every flow of the
// game can be played without one. A load finishes `loadSeconds` of game time
// after it was asked for: it succeeds when `fill` is set and the platform
// reports a network, and fails otherwise. Showing puts a test advertisement
// over everything, built from engine UI objects in the scene kept across
// loads: an interstitial with a close button, or a rewarded video that counts
// down, reports the reward and then offers a close button. A loaded banner is
// a strip at the bottom of the canvas that takes no taps.
//
// The SDK must outlive every ad object it created and be used from the main
// thread of a running runtime.
class SimulatedAdSdk final : public AdSdk, public AdTestControl {
 public:
  explicit SimulatedAdSdk(Platform& platform);
  ~SimulatedAdSdk() override;

  bool fill = true;
  float loadSeconds = 1.0f;
  float rewardSeconds = 5.0f;

  void InitializeMediation() override {}
  void SetiOSAppPauseOnBackground(bool) override {}
  void Initialize(const std::string&) override {}
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& RewardBasedVideo() override;

  Outcome Reward() override;
  Outcome Close() override;
  void FailShow() override;
  Status CurrentStatus() const override;

 private:
  class Banner;
  class Interstitial;
  class RewardedVideo;
  // Takes the ad on screen away, reporting it closed or failed to show;
  // false when none is shown.
  bool EndShownAd(bool failed);
  class Clock;

  // The loads finish on the frames of this object's clock component.
  void EnsureClock();
  void Tick(double now, float deltaTime);
  bool LoadSucceeds() const;
  bool TakeShowFailure();

  Platform& platform;
  std::vector<Banner*> banners;
  std::vector<Interstitial*> interstitials;
  std::unique_ptr<RewardedVideo> rewarded;
  Ref<GameObject> clock;
  bool failNextShow = false;
};

}  // namespace engine
