#include "engine/ads/simulated_ad_sdk.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

enum class AdState { Empty, Loading, Loaded, Shown };

// Frame times are sums of floats: a load due after exactly loadSeconds must
// not slip a frame for a rounding error.
constexpr double kTimeTolerance = 1e-6;

const Color kOverlayColor{0.08f, 0.09f, 0.14f, 0.94f};
const Color kButtonColor{0.95f, 0.77f, 0.25f, 1};
const Color kLabelColor{1, 1, 1, 1};

template <typename Base>
class SimulatedAd : public Base {
 public:
  AdState state = AdState::Empty;
  double due = 0;

  void StartLoad(double now, float seconds) {
    state = AdState::Loading;
    due = now + seconds;
    Runtime::Current().RequestStep(seconds);
  }
  bool LoadIsDue(double now) const { return state == AdState::Loading && now + kTimeTolerance >= due; }
  // A load still on its way takes a step when it is due.
  void AskForLoadStep(double now) const {
    if (state == AdState::Loading) Runtime::Current().RequestStep(due - now);
  }
};

// A new root in the scene kept across loads. Roots created later are drawn
// and hit-tested above earlier ones, so an advertisement built when it is
// shown lies over everything, the fader included.
GameObject& NewRoot(const std::string& name, Vec2 centre, Vec2 size) {
  GameObject& root = Runtime::Current().CreateObject(name);
  root.DontDestroyOnLoad();
  root.transform().localPosition = {centre.x, centre.y, 0};
  root.transform().size = size;
  return root;
}

GameObject& NewFullScreen(const std::string& name) {
  GameObject& root = NewRoot(name, {Runtime::kCanvasWidth / 2, Runtime::kCanvasHeight / 2},
                             {Runtime::kCanvasWidth, Runtime::kCanvasHeight});
  // Catches every tap, so nothing beneath the advertisement reacts.
  root.AddComponent<Image>()->color = kOverlayColor;
  return root;
}

Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
               int fontSize, Color color = kLabelColor) {
  GameObject& o = parent.CreateChild(name);
  o.transform().localPosition = {position.x, position.y, 0};
  o.transform().size = size;
  Text* label = o.AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  return *label;
}

GameObject& AddButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 position,
                      Vec2 size, std::function<void()> onClick) {
  GameObject& o = parent.CreateChild(name);
  o.transform().localPosition = {position.x, position.y, 0};
  o.transform().size = size;
  o.AddComponent<Image>()->color = kButtonColor;
  Text* label = o.AddComponent<Text>();
  label->text = caption;
  label->fontSize = 36;
  Button* button = o.AddComponent<Button>();
  // The handler goes with its button, which nothing else listens to.
  static_cast<void>(button->clicked.Connect(Event<>::Handler::Function(std::move(onClick))));
  return o;
}

void DestroyView(Ref<GameObject>& view) {
  if (GameObject* o = view.Get()) o->Destroy();
  view.Reset();
}

}  // namespace

class SimulatedAdSdk::Clock final : public Component {
 public:
  explicit Clock(SimulatedAdSdk& sdk) : sdk(sdk) { WantUpdate(); }

 protected:
  void Update() override {
    const FrameTime& time = Runtime::Current().Time();
    sdk.Tick(time.time, time.deltaTime);
  }

 private:
  SimulatedAdSdk& sdk;
};

class SimulatedAdSdk::Banner final : public SimulatedAd<BannerView> {
 public:
  explicit Banner(SimulatedAdSdk& sdk) : sdk(sdk) { sdk.banners.push_back(this); }
  ~Banner() override {
    DestroyView(view);
    std::erase(sdk.banners, this);
  }
  void LoadAd(const AdRequest&) override {
    sdk.EnsureClock();
    StartLoad(Runtime::Current().Time().time, sdk.loadSeconds);
  }
  void FinishLoad(bool succeeded) {
    if (!succeeded) {
      state = AdState::Empty;
      Deliver(adFailedToLoad);
      return;
    }
    state = AdState::Loaded;
    const float height = kBannerStripHeight;
    GameObject& root = NewRoot("TestBanner", {Runtime::kCanvasWidth / 2, Runtime::kCanvasHeight - height / 2},
                               {Runtime::kCanvasWidth, height});
    Image* strip = root.AddComponent<Image>();
    strip->color = kOverlayColor;
    strip->tapTarget = false;
    AddLabel(root, "Label", "Test banner", {0, 0}, {Runtime::kCanvasWidth, height}, 28);
    view = &root;
  }

 private:
  SimulatedAdSdk& sdk;
  Ref<GameObject> view;
};

class SimulatedAdSdk::Interstitial final : public SimulatedAd<InterstitialAd> {
 public:
  explicit Interstitial(SimulatedAdSdk& sdk) : sdk(sdk) { sdk.interstitials.push_back(this); }
  ~Interstitial() override {
    DestroyView(view);
    std::erase(sdk.interstitials, this);
  }
  void LoadAd(const AdRequest&) override {
    sdk.EnsureClock();
    StartLoad(Runtime::Current().Time().time, sdk.loadSeconds);
  }
  bool IsLoaded() const override { return state == AdState::Loaded; }
  void FinishLoad(bool succeeded) {
    state = succeeded ? AdState::Loaded : AdState::Empty;
    if (!succeeded) Deliver(adFailedToLoad);
  }
  void Show() override {
    if (state != AdState::Loaded) return;
    if (sdk.TakeShowFailure()) {
      state = AdState::Empty;
      Deliver(adFailedToShow);
      return;
    }
    state = AdState::Shown;
    GameObject& root = NewFullScreen("TestInterstitial");
    AddLabel(root, "Label", "Test advertisement", {0, -80}, {600, 200}, 56);
    AddLabel(root, "Note", "Close it to go on", {0, 40}, {600, 80}, 30);
    Ref<Interstitial> self(this);
    AddButton(root, "Close", "X", {300, -580}, {90, 90}, [self] {
      if (Interstitial* ad = self.Get()) ad->LeaveScreen(ad->adClosed);
    });
    view = &root;
    Deliver(adOpening);
  }
  void LeaveScreen(Event<>& report) {
    DestroyView(view);
    state = AdState::Empty;
    Deliver(report);
  }

 private:
  SimulatedAdSdk& sdk;
  Ref<GameObject> view;
};

class SimulatedAdSdk::RewardedVideo final : public SimulatedAd<RewardBasedVideoAd> {
 public:
  explicit RewardedVideo(SimulatedAdSdk& sdk) : sdk(sdk) {}
  ~RewardedVideo() override { DestroyView(view); }
  void LoadAd(const AdRequest&, const std::string&) override {
    if (state == AdState::Shown) return;  // one video at a time
    sdk.EnsureClock();
    StartLoad(Runtime::Current().Time().time, sdk.loadSeconds);
  }
  bool IsLoaded() const override { return state == AdState::Loaded; }
  void FinishLoad(bool succeeded) {
    state = succeeded ? AdState::Loaded : AdState::Empty;
    if (!succeeded) Deliver(adFailedToLoad);
  }
  void Show() override {
    if (state != AdState::Loaded) return;
    if (sdk.TakeShowFailure()) {
      state = AdState::Empty;
      Deliver(adFailedToShow);
      return;
    }
    state = AdState::Shown;
    remaining = sdk.rewardSeconds;
    rewardGranted = false;
    GameObject& root = NewFullScreen("TestRewardedVideo");
    AddLabel(root, "Label", "Test video", {0, -120}, {600, 120}, 56);
    countdown = &AddLabel(root, "Countdown", "", {0, 20}, {600, 100}, 36);
    Ref<RewardedVideo> self(this);
    closeButton = &AddButton(root, "Close", "Close", {0, 200}, {240, 90}, [self] {
      if (RewardedVideo* ad = self.Get()) ad->LeaveScreen(ad->adClosed);
    });
    closeButton->SetActive(false);
    view = &root;
    ShowCountdown();
  }
  bool Playing() const { return state == AdState::Shown && !rewardGranted; }
  void Advance(float deltaTime) {
    if (!Playing()) return;
    remaining -= deltaTime;
    if (remaining <= 0) {
      GrantReward();
      return;
    }
    ShowCountdown();
  }
  // The countdown's label changes each time a whole second has gone by, and
  // the reward comes at its end.
  void AskForCountdownStep() const {
    if (Playing()) Runtime::Current().RequestStep(remaining - (std::ceil(remaining) - 1));
  }
  void GrantReward() {
    rewardGranted = true;
    if (Text* label = countdown.Get()) label->text = "Reward earned";
    if (GameObject* close = closeButton.Get()) close->SetActive(true);
    Deliver(adRewarded);
  }
  void LeaveScreen(Event<>& report) {
    DestroyView(view);
    state = AdState::Empty;
    Deliver(report);
  }

 private:
  void ShowCountdown() {
    if (Text* label = countdown.Get())
      label->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
    AskForCountdownStep();
  }

  SimulatedAdSdk& sdk;
  Ref<GameObject> view;
  Ref<Text> countdown;
  Ref<GameObject> closeButton;
  float remaining = 0;
  bool rewardGranted = false;
};

SimulatedAdSdk::SimulatedAdSdk(Platform& platform)
    : platform(platform), rewarded(std::make_unique<RewardedVideo>(*this)) {}

SimulatedAdSdk::~SimulatedAdSdk() = default;

std::unique_ptr<BannerView> SimulatedAdSdk::CreateBanner(const std::string&, AdSize, AdPosition) {
  return std::make_unique<Banner>(*this);
}

std::unique_ptr<InterstitialAd> SimulatedAdSdk::CreateInterstitial(const std::string&) {
  return std::make_unique<Interstitial>(*this);
}

RewardBasedVideoAd& SimulatedAdSdk::RewardBasedVideo() { return *rewarded; }

void SimulatedAdSdk::EnsureClock() {
  if (clock) return;
  GameObject& root = NewRoot("SimulatedAds", {0, 0}, {0, 0});
  root.AddComponent<Clock>(*this);
  clock = &root;
}

bool SimulatedAdSdk::LoadSucceeds() const {
  return fill && platform.NetworkReachability() != Reachability::NotReachable;
}

bool SimulatedAdSdk::TakeShowFailure() { return std::exchange(failNextShow, false); }

void SimulatedAdSdk::Tick(double now, float deltaTime) {
  // Finishing a load only queues its event, so the lists stay as they are.
  for (Banner* b : banners)
    if (b->LoadIsDue(now)) b->FinishLoad(LoadSucceeds());
  for (Interstitial* i : interstitials)
    if (i->LoadIsDue(now)) i->FinishLoad(LoadSucceeds());
  if (rewarded->LoadIsDue(now)) rewarded->FinishLoad(LoadSucceeds());
  rewarded->Advance(deltaTime);
  for (const Banner* b : banners) b->AskForLoadStep(now);
  for (const Interstitial* i : interstitials) i->AskForLoadStep(now);
  rewarded->AskForLoadStep(now);
}

AdTestControl::Outcome SimulatedAdSdk::Reward() {
  if (!rewarded->Playing()) return Outcome::NothingShown;
  rewarded->GrantReward();
  return Outcome::Done;
}

bool SimulatedAdSdk::EndShownAd(bool failed) {
  for (Interstitial* i : interstitials)
    if (i->state == AdState::Shown) {
      i->LeaveScreen(failed ? i->adFailedToShow : i->adClosed);
      return true;
    }
  if (rewarded->state == AdState::Shown) {
    rewarded->LeaveScreen(failed ? rewarded->adFailedToShow : rewarded->adClosed);
    return true;
  }
  return false;
}

AdTestControl::Outcome SimulatedAdSdk::Close() { return EndShownAd(false) ? Outcome::Done : Outcome::NothingShown; }

void SimulatedAdSdk::FailShow() {
  if (!EndShownAd(true)) failNextShow = true;
}

AdTestControl::Status SimulatedAdSdk::CurrentStatus() const {
  Status status;
  for (const Banner* b : banners) status.bannerLoaded |= b->state == AdState::Loaded;
  for (const Interstitial* i : interstitials) {
    status.interstitialLoaded |= i->state == AdState::Loaded;
    status.interstitialShown |= i->state == AdState::Shown;
  }
  status.rewardedLoaded = rewarded->state == AdState::Loaded;
  status.rewardedShown = rewarded->state == AdState::Shown;
  return status;
}

}  // namespace engine
