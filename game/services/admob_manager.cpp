/*
 * Requests a banner, an interstitial and a rewarded video at start and routes the SDK's events
 * back to the game. A failed load clears that kind's flag and leaves the retry to Update, which
 * requests again once a full RetryPeriod has passed. Showing an ad stores the caller's callback,
 * and a later SDK event completes it through CompleteInterstitial or CompleteReward. The rewarded
 * video is one object of the SDK, loaded again and again, while the banner and the interstitial
 * are created anew for each request and owned here.
 */
#include "game/services/admob_manager.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/platform/platform.h"

namespace {
// Frame durations summed in a float drift: 300 frames of 1/60 s must make a
// full retry period, as they make a 5-second wait of the runtime.
constexpr float kTimeTolerance = 1e-4f;
}  // namespace

void AdmobManager::Register(engine::TypeRegistry& registry) {
  registry.Add<AdmobManager>("AdmobManager")
      .Field("iosAppId", &AdmobManager::iosAppId)
      .Field("iosBannerUnitId", &AdmobManager::iosBannerUnitId)
      .Field("iosInterstitialUnitId", &AdmobManager::iosInterstitialUnitId)
      .Field("iosRewardUnitId", &AdmobManager::iosRewardUnitId)
      .Field("androidAppId", &AdmobManager::androidAppId)
      .Field("androidBannerUnitId", &AdmobManager::androidBannerUnitId)
      .Field("androidInterstitialUnitId", &AdmobManager::androidInterstitialUnitId)
      .Field("androidRewardUnitId", &AdmobManager::androidRewardUnitId);
}

engine::AdSdk* AdmobManager::Sdk() { return engine::Runtime::Current().GetAds(); }

// The result holds references to this object's strings, not copies, so a caller may bind one of
// its members and go on using it after the temporary struct is gone.
AdmobManager::PlatformIds AdmobManager::Ids() const {
  if (engine::Runtime::Current().GetPlatform().Kind() == engine::PlatformKind::IPhone)
    return {iosAppId, iosBannerUnitId, iosInterstitialUnitId, iosRewardUnitId};
  return {androidAppId, androidBannerUnitId, androidInterstitialUnitId, androidRewardUnitId};
}

void AdmobManager::Awake() {
  SceneSingleton::Awake();
  // Also on a copy that is on its way out: the adapter is the SDK's, not the
  // copy's, and initialising it twice is harmless.
  if (engine::AdSdk* sdk = Sdk()) sdk->InitializeMediation();
  // True means that no failure is on record, so Update stays idle until a failure handler clears
  // one.
  loadBanner = loadInterstitial = loadReward = true;
  elapsedTime = 0;
}

void AdmobManager::Start() {
  engine::AdSdk* sdk = Sdk();
  // Without an SDK nothing is requested: interstitial and rewardBasedVideo stay unset, so both
  // show methods complete their callback at once.
  if (!sdk) return;
  sdk->SetiOSAppPauseOnBackground(true);
  sdk->Initialize(Ids().appId);
  engine::RewardBasedVideoAd& video = sdk->RewardBasedVideo();
  rewardBasedVideo = &video;
  using Handler = engine::Event<>::Handler;
  videoConnections.Add(video.adRewarded.Connect(Handler::Bind(this, &AdmobManager::HandleRewardBasedVideoRewarded)));
  videoConnections.Add(video.adClosed.Connect(Handler::Bind(this, &AdmobManager::HandleRewardBasedVideoClosed)));
  videoConnections.Add(
      video.adFailedToLoad.Connect(Handler::Bind(this, &AdmobManager::HandleRewardBasedVideoFailedToLoad)));
  videoConnections.Add(
      video.adFailedToShow.Connect(Handler::Bind(this, &AdmobManager::HandleRewardBasedVideoFailedToShow)));
  // The requests come after the video's handlers are connected, so a failure reported early still
  // reaches its flag.
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

void AdmobManager::Update() {
  // Time is counted only while a kind has failed, so the wait begins with the first failure after
  // the last round of retries.
  if (loadBanner && loadInterstitial && loadReward) return;
  elapsedTime += engine::Runtime::Current().Time().deltaTime;
  if (elapsedTime + kTimeTolerance < RetryPeriod) {
    // The argument is the time left: 3 s when 2 s of the 5 have passed.
    engine::Runtime::Current().RequestStep(RetryPeriod - elapsedTime);
    return;
  }
  // One failure opens the round for all three kinds, so a missing ad is requested along with the
  // failed one. The flag is raised before the request: a failure reported during the request
  // clears it again and is not lost.
  if (!bannerView || !loadBanner) {
    loadBanner = true;
    RequestBanner();
  }
  if (!interstitial || !loadInterstitial) {
    loadInterstitial = true;
    RequestInterstitial();
  }
  // A video that is not loaded is requested here even when its own load has not failed.
  if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded() || !loadReward) {
    loadReward = true;
    RequestRewardBasedVideo();
  }
  elapsedTime = 0;
}

void AdmobManager::OnDestroy() {
  // The connections go before the ads are released, so that nothing freed below can call back into
  // this object.
  videoConnections.Clear();
  bannerConnection.Disconnect();
  interstitialConnections.Clear();
  bannerView.reset();
  interstitial.reset();
}

void AdmobManager::ShowInterstitial(OnCompleteInterstitial callback) {
  if (!interstitial || !interstitial->IsLoaded()) {
    if (callback.Alive()) callback();
    return;
  }
  // Stored before Show, so that an opening or failure event raised inside Show finds it.
  onCompleteInterstitial = std::move(callback);
  interstitial->Show();
}

void AdmobManager::ShowRewardBasedVideo(OnCompleteReward callback) {
  if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) {
    if (callback.Alive()) callback(false);
    return;
  }
  onCompleteReward = std::move(callback);
  rewardBasedVideo->Show();
}

engine::AdRequest AdmobManager::CreateAdRequest() { return engine::AdRequest{}; }

void AdmobManager::RequestBanner() {
  const std::string& unitId = Ids().bannerUnitId;
  engine::AdSdk* sdk = Sdk();
  // An empty id switches this kind off: no ad is created and, as no load can fail, its flag stays
  // raised.
  if (unitId.empty() || !sdk) return;
  bannerView.reset();
  bannerView = sdk->CreateBanner(unitId, engine::AdSize::SmartBanner, engine::AdPosition::Bottom);
  bannerConnection = bannerView->adFailedToLoad.Connect(
      engine::Event<>::Handler::Bind(this, &AdmobManager::HandleAdFailedToLoad));
  bannerView->LoadAd(CreateAdRequest());
}

void AdmobManager::RequestInterstitial() {
  const std::string& unitId = Ids().interstitialUnitId;
  engine::AdSdk* sdk = Sdk();
  if (unitId.empty() || !sdk) return;
  interstitial.reset();
  interstitial = sdk->CreateInterstitial(unitId);
  using Handler = engine::Event<>::Handler;
  interstitialConnections.Clear();
  interstitialConnections.Add(
      interstitial->adOpening.Connect(Handler::Bind(this, &AdmobManager::HandleInterstitialOpening)));
  interstitialConnections.Add(
      interstitial->adClosed.Connect(Handler::Bind(this, &AdmobManager::HandleInterstitialClosed)));
  interstitialConnections.Add(
      interstitial->adFailedToLoad.Connect(Handler::Bind(this, &AdmobManager::HandleInterstitialFailedToLoad)));
  interstitialConnections.Add(
      interstitial->adFailedToShow.Connect(Handler::Bind(this, &AdmobManager::HandleInterstitialFailedToShow)));
  interstitial->LoadAd(CreateAdRequest());
}

void AdmobManager::RequestRewardBasedVideo() {
  const std::string& unitId = Ids().rewardUnitId;
  if (unitId.empty() || !rewardBasedVideo) return;
  rewardBasedVideo->LoadAd(CreateAdRequest(), unitId);
}

void AdmobManager::HandleAdFailedToLoad() { loadBanner = false; }

// The caller goes on when the interstitial opens, not when it is closed.
void AdmobManager::HandleInterstitialOpening() { CompleteInterstitial(); }

void AdmobManager::HandleInterstitialClosed() { RequestInterstitial(); }

void AdmobManager::HandleInterstitialFailedToLoad() {
  loadInterstitial = false;
  // A load that fails with no showing pending finds no stored callback, and this does nothing.
  CompleteInterstitial();
}

// An interstitial that reported loaded but could not open would otherwise
// keep its caller waiting for good (the back key and the home button would
// never reach the title): it counts as a failed load.
void AdmobManager::HandleInterstitialFailedToShow() { HandleInterstitialFailedToLoad(); }

void AdmobManager::HandleRewardBasedVideoRewarded() { CompleteReward(true); }

void AdmobManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void AdmobManager::HandleRewardBasedVideoFailedToLoad() {
  loadReward = false;
  CompleteReward(false);
}

// As for the interstitial: a video that cannot play counts as a failed load.
void AdmobManager::HandleRewardBasedVideoFailedToShow() { HandleRewardBasedVideoFailedToLoad(); }

// The callback runs from a copy: it may ask again and so replace the field
// while it runs. The field is cleared after it returns, whatever it holds.
void AdmobManager::CompleteInterstitial() {
  if (!onCompleteInterstitial) return;
  const OnCompleteInterstitial callback = *onCompleteInterstitial;
  if (callback.Alive()) callback();
  onCompleteInterstitial.reset();
}

void AdmobManager::CompleteReward(bool rewarded) {
  if (!onCompleteReward) return;
  const OnCompleteReward callback = *onCompleteReward;
  if (callback.Alive()) callback(rewarded);
  onCompleteReward.reset();
}
