#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_sdk.h"

namespace headless {

// An advertisement SDK whose answers the test or the script decides. Loads
// are answered by `answer`, asked at the time of each load; the outcome is
// delivered at the start of the next frame like every other event. Shown
// advertisements stay on the "screen" until the control calls (Reward, Close,
// FailShow) act on them. Nothing is drawn.
//
// Every call the service makes is written to `calls`, one line each, so tests
// can compare what was asked and in which order. The SDK must outlive every
// ad object it created.
class ScriptedAdSdk final : public engine::AdSdk, public engine::AdTestControl {
 public:
  enum class LoadAnswer { Fill, NoFill, Hold };  // Hold: stays loading until loaded again

  ScriptedAdSdk();
  ~ScriptedAdSdk() override;

  std::function<LoadAnswer(engine::AdKind)> answer = [](engine::AdKind) { return LoadAnswer::Fill; };
  std::vector<std::string> calls;
  // The calls that start with `prefix` ("LoadBanner", "ShowInterstitial", ...).
  int Count(std::string_view prefix) const;

  void InitializeMediation() override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  void Initialize(const std::string& appId) override;
  std::unique_ptr<engine::BannerView> CreateBanner(const std::string& adUnitId, engine::AdSize size,
                                                   engine::AdPosition position) override;
  std::unique_ptr<engine::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  engine::RewardBasedVideoAd& RewardBasedVideo() override;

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
  std::vector<Banner*> banners;
  std::vector<Interstitial*> interstitials;
  std::unique_ptr<RewardedVideo> rewarded;
  bool failNextShow = false;
};

}  // namespace headless
