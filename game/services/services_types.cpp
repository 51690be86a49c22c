/*
 * Gathers the registration of the service components into one call, so its caller needs none of
 * their headers. What is registered for a class is decided in its own Register; a new service
 * component also needs a line here to be covered by this call.
 */
#include "game/services/services_types.h"

#include "engine/data/type_registry.h"
#include "game/navigation/home_button.h"
#include "game/services/admob_manager.h"
#include "game/services/hint_buttons.h"
#include "game/services/hint_dialog.h"
#include "game/services/review_buttons.h"
#include "game/services/review_manager.h"
#include "game/services/save_notice.h"

void RegisterServiceTypes(engine::TypeRegistry& registry) {
  AdmobManager::Register(registry);
  HintDialog::Register(registry);
  HintYesButton::Register(registry);
  HintNoButton::Register(registry);
  HintAnswerButton::Register(registry);
  ReviewManager::Register(registry);
  ReviewButton::Register(registry);
  ReviewYesButton::Register(registry);
  ReviewNoButton::Register(registry);
  SaveNotice::Register(registry);
  // The home button leaves through the ad service, so it registers with it.
  HomeButton::Register(registry);
}
