/*
 * Imitates an advertisement SDK by logging calls and keeping a load state for each ad. A load asks
 * `answer` and queues the outcome; Show works only on a loaded interstitial or video, which then
 * stays shown until Close or FailShow empties it. Banners and interstitials belong to the caller
 * and are tracked here by raw pointer, while the single rewarded video lives as long as the SDK.
 * Interstitials and the video share one pending show failure.
 */
#include "backends/headless/scripted_ad_sdk.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace headless {
namespace {

enum class AdState { Empty, Loading, Loaded, Shown };

// The load cycle every kind shares. A later load supersedes an earlier one
// still on its way, so a stale answer never lands.
template <typename Base>
class ScriptedAd : public Base {
 public:
  AdState state = AdState::Empty;

 protected:
  void StartLoad(ScriptedAdSdk::LoadAnswer answer) {
    state = AdState::Loading;
    // Numbers each load so its queued answer can be recognised. If load 1 is still queued when
    // LoadAd runs again, generation becomes 2 and the first answer finds 1 != 2 and does nothing.
    const std::uint64_t load = ++generation;
    // Returns after the count has moved on, so a held load also cancels an earlier answer still
    // queued.
    if (answer == ScriptedAdSdk::LoadAnswer::Hold) return;
    const bool fill = answer == ScriptedAdSdk::LoadAnswer::Fill;
    this->Later([this, load, fill] {
      if (load != generation || state != AdState::Loading) return;
      if (fill) {
        state = AdState::Loaded;
      } else {
        // Set before the event, so a handler that loads again at once does not have its Loading
        // state overwritten.
        state = AdState::Empty;
        this->adFailedToLoad.Invoke();
      }
    });
  }

 private:
  std::uint64_t generation = 0;
};

}  // namespace

class ScriptedAdSdk::Banner final : public ScriptedAd<engine::BannerView> {
 public:
  // The destructor takes this pointer out again, so EndShownAd and CurrentStatus walk only living
  // ads.
  explicit Banner(ScriptedAdSdk& sdk) : sdk(sdk) { sdk.banners.push_back(this); }
  ~Banner() override {
    sdk.calls.push_back("DestroyBanner");
    std::erase(sdk.banners, this);
  }
  void LoadAd(const engine::AdRequest&) override {
    sdk.calls.push_back("LoadBanner");
    StartLoad(sdk.answer(engine::AdKind::Banner));
  }

 private:
  ScriptedAdSdk& sdk;
};

class ScriptedAdSdk::Interstitial final : public ScriptedAd<engine::InterstitialAd> {
 public:
  explicit Interstitial(ScriptedAdSdk& sdk) : sdk(sdk) { sdk.interstitials.push_back(this); }
  ~Interstitial() override {
    sdk.calls.push_back("DestroyInterstitial");
    std::erase(sdk.interstitials, this);
  }
  void LoadAd(const engine::AdRequest&) override {
    sdk.calls.push_back("LoadInterstitial");
    StartLoad(sdk.answer(engine::AdKind::Interstitial));
  }
  bool IsLoaded() const override { return state == AdState::Loaded; }
  void Show() override {
    sdk.calls.push_back("ShowInterstitial");
    if (state != AdState::Loaded) return;
    // The exchange uses the flag up, so one FailShow spoils one show. A Show with nothing loaded
    // returns earlier and leaves the flag armed.
    if (std::exchange(sdk.failNextShow, false)) {
      state = AdState::Empty;
      Deliver(adFailedToShow);
      return;
    }
    state = AdState::Shown;
    Deliver(adOpening);
  }
  // `report` is one of this ad's own events. The ad is left Empty, so it needs a new load before
  // it can show again.
  void LeaveScreen(engine::Event<>& report) {
    state = AdState::Empty;
    Deliver(report);
  }

 private:
  ScriptedAdSdk& sdk;
};

class ScriptedAdSdk::RewardedVideo final : public ScriptedAd<engine::RewardBasedVideoAd> {
 public:
  explicit RewardedVideo(ScriptedAdSdk& sdk) : sdk(sdk) {}
  void LoadAd(const engine::AdRequest&, const std::string& adUnitId) override {
    sdk.calls.push_back("LoadRewardBasedVideo " + adUnitId);
    if (state == AdState::Shown) return;  // one video at a time: the SDK ignores it
    StartLoad(sdk.answer(engine::AdKind::RewardedVideo));
  }
  bool IsLoaded() const override { return state == AdState::Loaded; }
  void Show() override {
    sdk.calls.push_back("ShowRewardBasedVideo");
    if (state != AdState::Loaded) return;
    if (std::exchange(sdk.failNextShow, false)) {
      state = AdState::Empty;
      Deliver(adFailedToShow);
      return;
    }
    state = AdState::Shown;
    // Each showing may grant one reward; GrantReward refuses a second until the video is shown
    // again.
    rewardGranted = false;
  }
  bool GrantReward() {
    if (state != AdState::Shown || rewardGranted) return false;
    rewardGranted = true;
    Deliver(adRewarded);
    return true;
  }
  void LeaveScreen(engine::Event<>& report) {
    state = AdState::Empty;
    Deliver(report);
  }

 private:
  ScriptedAdSdk& sdk;
  bool rewardGranted = false;
};

ScriptedAdSdk::ScriptedAdSdk() : rewarded(std::make_unique<RewardedVideo>(*this)) {}
// Defined here because destroying `rewarded` needs the complete RewardedVideo, which the header
// only declares.
ScriptedAdSdk::~ScriptedAdSdk() = default;

int ScriptedAdSdk::Count(std::string_view prefix) const {
  // Matches by prefix alone: after one InitializeMediation and one Initialize call,
  // Count("Initialize") gives 2.
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.starts_with(prefix); }));
}

void ScriptedAdSdk::InitializeMediation() { calls.push_back("InitializeMediation"); }

void ScriptedAdSdk::SetiOSAppPauseOnBackground(bool pause) {
  calls.push_back(std::string("SetiOSAppPauseOnBackground ") + (pause ? "true" : "false"));
}

void ScriptedAdSdk::Initialize(const std::string& appId) { calls.push_back("Initialize " + appId); }

std::unique_ptr<engine::BannerView> ScriptedAdSdk::CreateBanner(const std::string& adUnitId, engine::AdSize,
                                                                engine::AdPosition) {
  calls.push_back("CreateBanner " + adUnitId);
  return std::make_unique<Banner>(*this);
}

std::unique_ptr<engine::InterstitialAd> ScriptedAdSdk::CreateInterstitial(const std::string& adUnitId) {
  calls.push_back("CreateInterstitial " + adUnitId);
  return std::make_unique<Interstitial>(*this);
}

engine::RewardBasedVideoAd& ScriptedAdSdk::RewardBasedVideo() { return *rewarded; }

engine::AdTestControl::Outcome ScriptedAdSdk::Reward() {
  return rewarded->GrantReward() ? Outcome::Done : Outcome::NothingShown;
}

bool ScriptedAdSdk::EndShownAd(bool failed) {
  // Ends at most one ad per call, looking at interstitials in creation order before the rewarded
  // video.
  for (Interstitial* ad : interstitials)
    if (ad->state == AdState::Shown) {
      ad->LeaveScreen(failed ? ad->adFailedToShow : ad->adClosed);
      return true;
    }
  if (rewarded->state == AdState::Shown) {
    rewarded->LeaveScreen(failed ? rewarded->adFailedToShow : rewarded->adClosed);
    return true;
  }
  return false;
}

engine::AdTestControl::Outcome ScriptedAdSdk::Close() { return EndShownAd(false) ? Outcome::Done : Outcome::NothingShown; }

void ScriptedAdSdk::FailShow() {
  // With an ad on screen the failure is reported for it now; otherwise it waits for the next Show
  // of a loaded interstitial or video.
  if (!EndShownAd(true)) failNextShow = true;
}

engine::AdTestControl::Status ScriptedAdSdk::CurrentStatus() const {
  Status status;
  // Any one loaded banner is enough to set the flag.
  for (const Banner* b : banners) status.bannerLoaded |= b->state == AdState::Loaded;
  for (const Interstitial* i : interstitials) {
    status.interstitialLoaded |= i->state == AdState::Loaded;
    status.interstitialShown |= i->state == AdState::Shown;
  }
  status.rewardedLoaded = rewarded->state == AdState::Loaded;
  status.rewardedShown = rewarded->state == AdState::Shown;
  return status;
}

}  // namespace headless
