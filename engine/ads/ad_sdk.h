#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

// The mobile advertisement SDK as the game's ad service sees it: exactly the
// calls and events it uses, nothing more.
//
// Events are never raised inside the call that causes them. They are queued
// and delivered on the main thread at the start of a later frame (the runtime's
// posted-callback step), so a handler may create, show or destroy ads freely.
// An event of an ad object that has been destroyed in the meantime is dropped.

// A plain request: no keywords, no test devices, no other settings.
struct AdRequest {};

enum class AdSize { SmartBanner };  // full width, height chosen by the SDK
enum class AdPosition { Bottom };

// The canvas strip along the bottom that a smart banner covers: 50 dp on a
// phone at least 360 dp wide, so at most 100 canvas pixels. Screens keep it
// free of anything a player taps.
inline constexpr float kBannerStripHeight = 100;

// Base of the SDK's ad objects: lets an implementation queue work that runs
// at the start of the next frame only if the object still exists then.
class AdObject : public Object {
 protected:
  void Later(std::function<void()> work) const;
  void Deliver(Event<>& event) const;
};

// A banner displays itself once it has loaded and stays until destroyed
// (dropping the object destroys it).
class BannerView : public AdObject {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  Event<> adFailedToLoad;
};

// A full-screen advertisement; one object serves one showing. Dropping the
// object destroys it.
class InterstitialAd : public AdObject {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  Event<> adOpening;
  Event<> adClosed;
  Event<> adFailedToLoad;
  // Reported loaded but could not be put on the screen; it never opens.
  Event<> adFailedToShow;
};

// The SDK's single shared rewarded-video object; it lives as long as the SDK.
class RewardBasedVideoAd : public AdObject {
 public:
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  Event<> adRewarded;
  Event<> adClosed;
  Event<> adFailedToLoad;
  // Reported loaded but could not be played; no reward and no close follow.
  Event<> adFailedToShow;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // The mediation adapter of the partner network; one call before anything else.
  virtual void InitializeMediation() = 0;
  // iOS: pause the application while a full-screen advertisement is in front.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

enum class AdKind { Banner, Interstitial, RewardedVideo };

// What a test, a script or a player does in front of a test advertisement.
// Implemented by the SDKs that stand in for the real one.
class AdTestControl {
 public:
  enum class Outcome { Done, NothingShown };
  struct Status {
    bool bannerLoaded = false;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    bool interstitialShown = false;
    bool rewardedShown = false;
  };

  virtual ~AdTestControl() = default;
  // The rewarded video on the screen grants its reward now.
  virtual Outcome Reward() = 0;
  // The player closes the advertisement on the screen.
  virtual Outcome Close() = 0;
  // The advertisement on the screen fails to show and leaves the screen;
  // with none on the screen, the next one asked to show fails instead.
  virtual void FailShow() = 0;
  virtual Status CurrentStatus() const = 0;
};

}  // namespace engine
