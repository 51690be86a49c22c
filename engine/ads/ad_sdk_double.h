#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_sdk.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// What every stand-in for the advertisement SDK shares: its ad objects, their
// load, show and close cycle with the events the real SDK raises, and the
// control calls a test, a script or a player makes (AdTestControl). A double
// decides how a load is answered (Load, then FinishLoad) and may show what
// happens (the hooks); it must outlive every ad object it created and be used
// from the main thread of a running runtime.
class AdSdkDouble : public AdSdk, public AdTestControl {
 public:
  ~AdSdkDouble() override;

  void InitializeMediation() override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& RewardBasedVideo() override;

  Outcome Reward() override;
  Outcome Close() override;
  void FailShow() override;
  Status CurrentStatus() const override;

 protected:
  enum class AdState { Empty, Loading, Loaded, Shown };

  // One of the double's ad objects. The events are the object's own; the
  // view and the due time are for a double that draws its ads or times its
  // loads.
  class Ad {
   public:
    AdKind kind;
    AdState state = AdState::Empty;
    std::uint64_t load = 0;      // counts the loads: a later one supersedes one still on its way
    bool rewardGranted = false;  // a rewarded video, while on the screen
    double due = 0;
    Ref<GameObject> view;

    Event<>& failedToLoad;
    Event<>* opening = nullptr;  // an interstitial's
    Event<>* closed = nullptr;
    Event<>* failedToShow = nullptr;
    Event<>* rewarded = nullptr;  // a rewarded video's

    // The event at the start of the next frame, as the SDK raises events.
    virtual void Queue(Event<>& event) = 0;
    // Work at the start of the next frame, if the ad object still exists then.
    virtual void Post(std::function<void()> work) = 0;
    // Expires with the ad object.
    virtual std::weak_ptr<const void> Life() const = 0;

   protected:
    Ad(AdKind kind, Event<>& failedToLoad) : kind(kind), failedToLoad(failedToLoad) {}
    ~Ad() = default;
  };

  AdSdkDouble();

  // A load of `ad` was asked for (it is Loading, its `load` counted): answer
  // it with FinishLoad, at once, later or never.
  virtual void Load(Ad& ad) = 0;
  // Ends load number `load` of `ad`, unless a later load superseded it or the
  // ad left the loading state; a failure raises adFailedToLoad now, so call it
  // where events are delivered (in work from Post).
  void FinishLoad(Ad& ad, std::uint64_t load, bool filled);
  // Takes `ad` off the screen, reporting it closed or failed to show.
  void LeaveScreen(Ad& ad, bool failed);
  // A rewarded video on the screen grants its reward; false when there is none
  // or it was granted.
  bool GrantReward();

  // Every call the service makes, one line each ("LoadBanner", "ShowInterstitial").
  virtual void Called(const std::string& line) {}
  // What a double may show: a banner loaded, a full-screen ad on the screen
  // or gone from it, a reward granted, an ad object going away.
  virtual void BannerLoaded(Ad& ad) {}
  virtual void Shown(Ad& ad) {}
  virtual void Left(Ad& ad) {}
  virtual void RewardGranted(Ad& ad) {}
  virtual void Destroyed(Ad& ad) {}

  // Each ad object, the rewarded video last.
  void EachAd(const std::function<void(Ad&)>& visit);
  Ad& Video();

 private:
  template <typename Base>
  class DoubleAd;
  class Banner;
  class Interstitial;
  class VideoAd;

  void StartLoad(Ad& ad, const std::string& call);
  void Show(Ad& ad, const std::string& call);
  // Takes the ad on screen away, reporting it closed or failed to show;
  // false when none is shown.
  bool EndShownAd(bool failed);

  std::vector<Ad*> banners;
  std::vector<Ad*> interstitials;
  std::unique_ptr<VideoAd> video;
  bool failNextShow = false;
};

}  // namespace engine
