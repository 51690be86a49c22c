#pragma once
#include "engine/ads/ad_sdk_double.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Platform;
class Text;

// Stands in for the real advertisement SDK on desktop, so every flow of the
// game can be played without one. A load finishes `loadSeconds` of game time
// after it was asked for: it succeeds when `fill` is set and the platform
// reports a network, and fails otherwise. Showing puts a test advertisement
// over everything, built from engine UI objects in the scene kept across
// loads: an interstitial with a close button, or a rewarded video that counts
// down, reports the reward and then offers a close button. A loaded banner is
// a strip at the bottom of the canvas that takes no taps.
class SimulatedAdSdk final : public AdSdkDouble {
 public:
  explicit SimulatedAdSdk(Platform& platform);
  ~SimulatedAdSdk() override;

  bool fill = true;
  float loadSeconds = 1.0f;
  float rewardSeconds = 5.0f;

 private:
  class Clock;

  void Load(Ad& ad) override;
  void BannerLoaded(Ad& ad) override;
  void Shown(Ad& ad) override;
  void Left(Ad& ad) override;
  void RewardGranted(Ad& ad) override;
  void Destroyed(Ad& ad) override;

  // The loads finish on the frames of this object's clock component.
  void EnsureClock();
  void Tick(double now, float deltaTime);
  bool LoadSucceeds() const;
  // The countdown's label changes each time a whole second has gone by, and
  // the reward comes at its end.
  void ShowCountdown();

  Platform& platform;
  Ref<GameObject> clock;
  // The rewarded video's countdown while it plays.
  float remaining = 0;
  Ref<Text> countdown;
  Ref<GameObject> closeButton;
};

}  // namespace engine
