/*
 * Keeps the hint picture in step with the network state and opens the hint dialog on a tap. Start
 * and Update both go through setDisplay, which asks the platform anew each time. SetEnabled is a
 * separate switch that affects the button and not the picture.
 */
#include "game/navigation/hint_button.h"

#include "engine/core/runtime.h"
#include "engine/data/type_registry.h"
#include "engine/platform/platform.h"
#include "game/navigation/game_manager.h"

void HintButton::Register(engine::TypeRegistry& registry) {
  registry.Add<HintButton>("HintButton")
      .Field("hintImage", &HintButton::hintImage)
      .Method("OnClicked", &HintButton::OnClicked);
}

void HintButton::Start() { setDisplay(); }

void HintButton::Update() {
  setDisplay();
  // Following the connection takes a step whenever the answer may change.
  engine::Runtime& runtime = engine::Runtime::Current();
  // Without a value from the platform no extra step is requested.
  if (const auto refresh = runtime.GetPlatform().ReachabilityRefreshIn()) runtime.RequestStep(*refresh);
}

void HintButton::setDisplay() {
  engine::Image* image = hintImage.Get();
  if (!image) return;
  image->shown = engine::Runtime::Current().GetPlatform().NetworkReachability() != engine::Reachability::NotReachable;
}

void HintButton::OnClicked() { GameManager::Instance()->ShowHintDialog(); }

void HintButton::SetEnabled(bool enabled) {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = enabled;
}
