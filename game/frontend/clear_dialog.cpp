/*
 * Plays the title effect on enable without a null check, relying on clearText being Required.
 */
#include "game/frontend/clear_dialog.h"

#include "engine/data/type_registry.h"

void ClearDialog::Register(engine::TypeRegistry& registry) {
  registry.Add<ClearDialog>("ClearDialog").Field("clearText", &ClearDialog::clearText, engine::FieldFlag::Required);
}

void ClearDialog::OnEnable() { clearText->Play(); }
