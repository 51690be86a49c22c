/*
 * Looks at the lock and its dial on every update but redraws the copy only when the index to show
 * differs from shownIndex, the one drawn last.
 */
#include "game/puzzles/dial_shown.h"

#include "engine/data/type_registry.h"

void DialShown::Register(engine::TypeRegistry& registry) {
  registry.Add<DialShown>("DialShown")
      .Field("check", &DialShown::check, engine::FieldFlag::Required)
      .Field("position", &DialShown::position)
      .Field("face", &DialShown::face, engine::FieldFlag::Required)
      .Field("target", &DialShown::target);
}

void DialShown::OnEnable() {
  shownIndex = -1;  // the dial may have turned while this view was away
  Apply();
}

void DialShown::Update() { Apply(); }

void DialShown::Apply() {
  const LogicCheckBaseButton* lock = check.Get();
  const LogicBaseButton* dial = lock ? lock->Dial(position) : nullptr;
  engine::GameObject* copy = face.Get();
  if (!dial || !copy) return;
  if (const bool open = lock->Solved(); copy->ActiveSelf() == open) copy->SetActive(!open);
  const int index = lock->ShownIndex(position);
  // The dial's indexes start at 0, so the -1 set in OnEnable matches none of them and the first
  // pass afterwards draws.
  if (index == shownIndex) return;
  shownIndex = index;
  dial->ShowOn(target.Get() ? *target.Get() : *copy, index);
}
