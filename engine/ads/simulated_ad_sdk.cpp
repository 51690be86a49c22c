#include "engine/ads/simulated_ad_sdk.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Frame times are sums of floats: a load due after exactly loadSeconds must
// not slip a frame for a rounding error.
constexpr double kTimeTolerance = 1e-6;

// Opaque: the screen beneath, a dialog's text included, does not show through.
const Color kOverlayColor{0.08f, 0.09f, 0.14f, 1};
const Color kButtonColor{0.95f, 0.77f, 0.25f, 1};
const Color kLabelColor{1, 1, 1, 1};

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

// What a test advertisement says, in the device's language as the game's own
// texts are: Japanese on a Japanese device, English elsewhere.
std::string Say(const Platform& platform, const char* english, const char* japanese) {
  return platform.Language().rfind("ja", 0) == 0 ? japanese : english;
}

// Does nothing when there is no view, so destructors can call it whether or not the ad was ever on
// the screen.
void DestroyView(Ref<GameObject>& view) {
  if (GameObject* o = view.Get()) o->Destroy();
  view.Reset();
}

}  // namespace

// Gives the ads their time: each update hands the frame's time and its length to Tick.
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

SimulatedAdSdk::SimulatedAdSdk(Platform& platform) : platform(platform) {}

// The rewarded video is the SDK's own and goes with it.
SimulatedAdSdk::~SimulatedAdSdk() { DestroyView(Video().view); }

void SimulatedAdSdk::Load(Ad& ad) {
  EnsureClock();
  ad.due = Runtime::Current().Time().time + loadSeconds;
  Runtime::Current().RequestStep(loadSeconds);
}

// Called by each load that starts; one clock, kept across scene loads, serves all the ads.
void SimulatedAdSdk::EnsureClock() {
  if (clock) return;
  GameObject& root = NewRoot("SimulatedAds", {0, 0}, {0, 0});
  root.AddComponent<Clock>(*this);
  clock = &root;
}

bool SimulatedAdSdk::LoadSucceeds() const {
  // Asked when a load falls due, not when it starts, so a network lost in between makes the load
  // fail.
  return fill && platform.NetworkReachability() != Reachability::NotReachable;
}

void SimulatedAdSdk::Tick(double now, float deltaTime) {
  EachAd([&](Ad& ad) {
    if (ad.state != AdState::Loading) return;
    if (now + kTimeTolerance < ad.due) {
      Runtime::Current().RequestStep(ad.due - now);  // a load still on its way takes a step when it is due
      return;
    }
    // The outcome arrives as the SDK's events do, at the start of the next frame.
    ad.Post([this, &ad, load = ad.load, filled = LoadSucceeds()] { FinishLoad(ad, load, filled); });
    Runtime::Current().RequestStep(0);
  });
  Ad& video = Video();
  if (video.state != AdState::Shown || video.rewardGranted) return;
  remaining -= deltaTime;
  if (remaining <= 0) GrantReward();
  else ShowCountdown();
}

void SimulatedAdSdk::BannerLoaded(Ad& ad) {
  const float height = kBannerStripHeight;
  GameObject& root = NewRoot("TestBanner", {Runtime::kCanvasWidth / 2, Runtime::kCanvasHeight - height / 2},
                             {Runtime::kCanvasWidth, height});
  Image* strip = root.AddComponent<Image>();
  strip->color = kOverlayColor;
  strip->tapTarget = false;
  AddLabel(root, "Label", Say(platform, "Test banner", "テストバナー"), {0, 0}, {Runtime::kCanvasWidth, height}, 28);
  ad.view = &root;
}

void SimulatedAdSdk::Shown(Ad& ad) {
  EnsureClock();
  auto close = [this, &ad, life = ad.Life()] {
    if (!life.expired()) LeaveScreen(ad, false);
  };
  if (ad.kind == AdKind::Interstitial) {
    GameObject& root = NewFullScreen("TestInterstitial");
    AddLabel(root, "Label", Say(platform, "Test advertisement", "テスト広告"), {0, -80}, {600, 200}, 56);
    AddLabel(root, "Note", Say(platform, "Close it to go on", "閉じるとゲームに戻ります"), {0, 40}, {600, 80}, 30);
    AddButton(root, "Close", "X", {300, -580}, {90, 90}, close);
    ad.view = &root;
    return;
  }
  remaining = rewardSeconds;
  GameObject& root = NewFullScreen("TestRewardedVideo");
  AddLabel(root, "Label", Say(platform, "Test video", "テスト動画"), {0, -120}, {600, 120}, 56);
  countdown = &AddLabel(root, "Countdown", "", {0, 20}, {600, 100}, 36);
  closeButton = &AddButton(root, "Close", Say(platform, "Close", "閉じる"), {0, 200}, {240, 90}, close);
  closeButton->SetActive(false);
  ad.view = &root;
  ShowCountdown();
}

void SimulatedAdSdk::ShowCountdown() {
  if (Text* label = countdown.Get())
    label->text = Say(platform, "Reward in ", "報酬まであと") + std::to_string(static_cast<int>(std::ceil(remaining))) +
                  Say(platform, " s", "秒");
  Runtime::Current().RequestStep(remaining - (std::ceil(remaining) - 1));
}

void SimulatedAdSdk::RewardGranted(Ad&) {
  if (Text* label = countdown.Get()) label->text = Say(platform, "Reward earned", "報酬を獲得しました");
  if (GameObject* close = closeButton.Get()) close->SetActive(true);
}

void SimulatedAdSdk::Left(Ad& ad) { DestroyView(ad.view); }

void SimulatedAdSdk::Destroyed(Ad& ad) { DestroyView(ad.view); }

}  // namespace engine
