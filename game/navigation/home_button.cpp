/*
 * Asks for an interstitial on a tap and leaves the switch to the title to the bound callback, so
 * OnClicked itself changes no screen.
 */
#include "game/navigation/home_button.h"

#include "engine/data/type_registry.h"
#include "game/navigation/screen_manager.h"
#include "game/services/admob_manager.h"

void HomeButton::Register(engine::TypeRegistry& registry) {
  registry.Add<HomeButton>("HomeButton").Method("OnClicked", &HomeButton::OnClicked);
}

void HomeButton::OnClicked() {
  AdmobManager::Instance()->ShowInterstitial(OnCompleteInterstitial::Bind(this, &HomeButton::onComplete));
}

void HomeButton::onComplete() { ScreenManager::Instance()->ShowTitle(); }
