#include "engine/ads/ad_sdk_double.h"

#include <algorithm>
#include <utility>

namespace engine {

// Base comes before Ad in the base list, so the events already exist when Ad's constructor binds
// its reference to adFailedToLoad.
template <typename Base>
class AdSdkDouble::DoubleAd : public Base, public AdSdkDouble::Ad {
 public:
  // The events of its kind, those the kind has. An ad the service creates and
  // destroys is on `list` while it lives; `destroyCall` records its end.
  DoubleAd(AdSdkDouble& sdk, AdKind kind, std::vector<Ad*>* list = nullptr, const char* destroyCall = "")
      : Ad(kind, this->adFailedToLoad), sdk(sdk), list(list), destroyCall(destroyCall) {
    if (list) list->push_back(this);
    // Decided at compile time: a banner has none of these events, so its pointers stay null.
    if constexpr (requires { &Base::adClosed; }) {
      closed = &this->adClosed;
      failedToShow = &this->adFailedToShow;
    }
    if constexpr (requires { &Base::adOpening; }) opening = &this->adOpening;
    if constexpr (requires { &Base::adRewarded; }) rewarded = &this->adRewarded;
  }
  // The hook runs while the ad is still whole and listed, so it can use the ad's view. The video
  // has no list and ends without a record.
  ~DoubleAd() override {
    if (!list) return;
    sdk.Called(destroyCall);
    sdk.Destroyed(*this);
    std::erase(*list, this);
  }
  void Queue(Event<>& event) override { this->Deliver(event); }
  void Post(std::function<void()> work) override { this->Later(std::move(work)); }
  std::weak_ptr<const void> Life() const override { return this->LifeToken(); }

 protected:
  AdSdkDouble& sdk;

 private:
  std::vector<Ad*>* list;
  const char* destroyCall;
};

class AdSdkDouble::Banner final : public DoubleAd<BannerView> {
 public:
  explicit Banner(AdSdkDouble& sdk) : DoubleAd(sdk, AdKind::Banner, &sdk.banners, "DestroyBanner") {}
  void LoadAd(const AdRequest&) override { sdk.StartLoad(*this, "LoadBanner"); }
};

class AdSdkDouble::Interstitial final : public DoubleAd<InterstitialAd> {
 public:
  explicit Interstitial(AdSdkDouble& sdk)
      : DoubleAd(sdk, AdKind::Interstitial, &sdk.interstitials, "DestroyInterstitial") {}
  void LoadAd(const AdRequest&) override { sdk.StartLoad(*this, "LoadInterstitial"); }
  bool IsLoaded() const override { return state == AdState::Loaded; }
  void Show() override { sdk.Show(*this, "ShowInterstitial"); }
};

class AdSdkDouble::VideoAd final : public DoubleAd<RewardBasedVideoAd> {
 public:
  explicit VideoAd(AdSdkDouble& sdk) : DoubleAd(sdk, AdKind::RewardedVideo) {}
  // Passing the load on during a showing would turn Shown into Loading, and Close would no longer
  // find the video.
  void LoadAd(const AdRequest&, const std::string& adUnitId) override {
    // One video at a time: the SDK ignores a load while one plays.
    if (state == AdState::Shown) sdk.Called("LoadRewardBasedVideo " + adUnitId);
    else sdk.StartLoad(*this, "LoadRewardBasedVideo " + adUnitId);
  }
  bool IsLoaded() const override { return state == AdState::Loaded; }
  void Show() override { sdk.Show(*this, "ShowRewardBasedVideo"); }
};

AdSdkDouble::AdSdkDouble() : video(std::make_unique<VideoAd>(*this)) {}
// Defined here because destroying the unique_ptr needs the complete VideoAd, which the header only
// declares.
AdSdkDouble::~AdSdkDouble() = default;

void AdSdkDouble::InitializeMediation() { Called("InitializeMediation"); }

void AdSdkDouble::SetiOSAppPauseOnBackground(bool pause) {
  Called(std::string("SetiOSAppPauseOnBackground ") + (pause ? "true" : "false"));
}

void AdSdkDouble::Initialize(const std::string& appId) { Called("Initialize " + appId); }

std::unique_ptr<BannerView> AdSdkDouble::CreateBanner(const std::string& adUnitId, AdSize, AdPosition) {
  Called("CreateBanner " + adUnitId);
  return std::make_unique<Banner>(*this);
}

std::unique_ptr<InterstitialAd> AdSdkDouble::CreateInterstitial(const std::string& adUnitId) {
  Called("CreateInterstitial " + adUnitId);
  return std::make_unique<Interstitial>(*this);
}

RewardBasedVideoAd& AdSdkDouble::RewardBasedVideo() { return *video; }

AdSdkDouble::Ad& AdSdkDouble::Video() { return *video; }

void AdSdkDouble::EachAd(const std::function<void(Ad&)>& visit) {
  // Copies: a visit may create or destroy ads.
  for (Ad* ad : std::vector<Ad*>(banners)) visit(*ad);
  for (Ad* ad : std::vector<Ad*>(interstitials)) visit(*ad);
  visit(*video);
}

// State and count are set before Load, which may call FinishLoad at once. If load 1 is pending
// when a second starts, the count becomes 2 and an answer for load 1 is ignored.
void AdSdkDouble::StartLoad(Ad& ad, const std::string& call) {
  Called(call);
  ad.state = AdState::Loading;
  ++ad.load;
  Load(ad);
}

void AdSdkDouble::FinishLoad(Ad& ad, std::uint64_t load, bool filled) {
  if (load != ad.load || ad.state != AdState::Loading) return;
  if (!filled) {
    ad.state = AdState::Empty;
    // A handler may destroy the ad or load it again, so nothing touches it after this.
    ad.failedToLoad.Invoke();
    return;
  }
  ad.state = AdState::Loaded;
  if (ad.kind == AdKind::Banner) BannerLoaded(ad);
}

void AdSdkDouble::Show(Ad& ad, const std::string& call) {
  Called(call);
  if (ad.state != AdState::Loaded) return;
  // Only a loaded ad uses up the armed failure; a Show that comes too early leaves it for the next
  // one.
  if (std::exchange(failNextShow, false)) {
    ad.state = AdState::Empty;
    ad.Queue(*ad.failedToShow);
    return;
  }
  ad.state = AdState::Shown;
  // The video object serves many showings, so each must start with its reward ungranted.
  ad.rewardGranted = false;
  Shown(ad);
  if (ad.opening) ad.Queue(*ad.opening);
}

// Only for full-screen ads, since a banner's event pointers are null. The view goes now, the event
// follows next frame.
void AdSdkDouble::LeaveScreen(Ad& ad, bool failed) {
  ad.state = AdState::Empty;
  Left(ad);
  ad.Queue(failed ? *ad.failedToShow : *ad.closed);
}

bool AdSdkDouble::GrantReward() {
  if (video->state != AdState::Shown || video->rewardGranted) return false;
  // Set before the hook and the event, so a second grant in the same showing returns false.
  video->rewardGranted = true;
  RewardGranted(*video);
  video->Queue(video->adRewarded);
  return true;
}

AdTestControl::Outcome AdSdkDouble::Reward() { return GrantReward() ? Outcome::Done : Outcome::NothingShown; }

// Takes away one ad per call, an interstitial before the video.
bool AdSdkDouble::EndShownAd(bool failed) {
  for (Ad* ad : interstitials)
    if (ad->state == AdState::Shown) {
      LeaveScreen(*ad, failed);
      return true;
    }
  if (video->state == AdState::Shown) {
    LeaveScreen(*video, failed);
    return true;
  }
  return false;
}

AdTestControl::Outcome AdSdkDouble::Close() { return EndShownAd(false) ? Outcome::Done : Outcome::NothingShown; }

// The flag is no counter: two calls with nothing on screen fail just one later show.
void AdSdkDouble::FailShow() {
  if (!EndShownAd(true)) failNextShow = true;
}

// A shown ad no longer counts as loaded, so both interstitial flags are true only when two
// interstitials exist.
AdTestControl::Status AdSdkDouble::CurrentStatus() const {
  Status status;
  for (const Ad* b : banners) status.bannerLoaded |= b->state == AdState::Loaded;
  for (const Ad* i : interstitials) {
    status.interstitialLoaded |= i->state == AdState::Loaded;
    status.interstitialShown |= i->state == AdState::Shown;
  }
  status.rewardedLoaded = video->state == AdState::Loaded;
  status.rewardedShown = video->state == AdState::Shown;
  return status;
}

}  // namespace engine
