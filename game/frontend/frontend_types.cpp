/*
 * Collects the registration of the front end's components in one call. Each class describes its
 * own fields in a static Register, so this code only has to list the classes. A new component
 * needs its include and its call here before scene files can name it.
 */
#include "game/frontend/frontend_types.h"

#include "engine/data/type_registry.h"
#include "engine/text_fx/text_effect.h"
#include "game/frontend/clear_dialog.h"
#include "game/frontend/loading_scene_manager.h"
#include "game/frontend/localize_text.h"
#include "game/frontend/open_url_button.h"
#include "game/frontend/other_app_button.h"
#include "game/frontend/sound_button.h"
#include "game/frontend/stage_select_button.h"
#include "game/frontend/stage_select_manager.h"
#include "game/frontend/title_buttons.h"
#include "game/frontend/title_manager.h"

void RegisterFrontendTypes(engine::TypeRegistry& registry) {
  // The clear dialog's text effect is the front end's only use of the kit.
  engine::TextEffect::Register(registry);
  TitleManager::Register(registry);
  StartButton::Register(registry);
  ContinueButton::Register(registry);
  ResetYesButton::Register(registry);
  ResetNoButton::Register(registry);
  OptionsButton::Register(registry);
  OptionsCloseButton::Register(registry);
  SoundButton::Register(registry);
  // Its required clearText refers to a TextEffect, so scenes with this dialog depend on that
  // registration too.
  ClearDialog::Register(registry);
  LoadingSceneManager::Register(registry);
  StageSelectManager::Register(registry);
  StageSelectButton::Register(registry);
  LocalizeText::Register(registry);
  OpenURLButton::Register(registry);
  OtherAppButton::Register(registry);
}
