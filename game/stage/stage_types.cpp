/*
 * Registers the stage's room controllers and its item and hint dialogs in one call, so its caller
 * needs none of their headers. Each class describes itself in its own Register, and this code only
 * passes the registry along.
 */
#include "game/stage/stage_types.h"

#include "engine/data/type_registry.h"
#include "game/stage/vorn_01_01_01_01_manager.h"
#include "game/stage/vorn_01_01_01_02_manager.h"
#include "game/stage/vorn_01_01_02_manager.h"
#include "game/stage/vorn_01_01_manager.h"
#include "game/stage/vorn_01_02_02_manager.h"
#include "game/stage/vorn_01_03_03_manager.h"
#include "game/stage/vorn_01_04_03_manager.h"
#include "game/stage/vorn_02_01_01_01_manager.h"
#include "game/stage/vorn_02_01_01_manager.h"
#include "game/stage/vorn_02_02_01_manager.h"
#include "game/stage/vorn_02_03_03_02_manager.h"
#include "game/stage/vorn_02_03_03_manager.h"
#include "game/stage/vorn_02_04_02_manager.h"
#include "game/stage/vorn_03_01_manager.h"
#include "game/stage/vorn_03_manager.h"
#include "game/stage/vorn_04_01_manager.h"
#include "game/stage/vorn_hint_dialog.h"
#include "game/stage/vorn_item_dialog.h"

// StageContentRules finds a controller's declared reads by looking up its type in a registry. With
// a controller left out here, a registry filled by this call alone would have those checks skipped
// without a report.
void RegisterStageTypes(engine::TypeRegistry& registry) {
  Vorn_01_01_Manager::Register(registry);
  Vorn_01_01_01_01_Manager::Register(registry);
  Vorn_01_01_01_02_Manager::Register(registry);
  Vorn_01_01_02_Manager::Register(registry);
  Vorn_01_02_02_Manager::Register(registry);
  Vorn_01_03_03_Manager::Register(registry);
  Vorn_01_04_03_Manager::Register(registry);
  Vorn_02_01_01_Manager::Register(registry);
  Vorn_02_01_01_01_Manager::Register(registry);
  Vorn_02_02_01_Manager::Register(registry);
  // No header above bears this class's name; its declaration comes in through one of the others,
  // so an include that looks unneeded may be the one this line depends on.
  Vorn_02_02_02_02_Manager::Register(registry);
  Vorn_02_03_03_Manager::Register(registry);
  Vorn_02_03_03_02_Manager::Register(registry);
  Vorn_02_04_02_Manager::Register(registry);
  Vorn_03_Manager::Register(registry);
  Vorn_03_01_Manager::Register(registry);
  Vorn_04_01_Manager::Register(registry);
  VornItemDialog::Register(registry);
  VornHintDialog::Register(registry);
}
