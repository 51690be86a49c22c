#pragma once
#include <string>
#include <vector>

#include "engine/data/scene_loader.h"
#include "engine/data/type_registry.h"

namespace check {

// What a scene that builds can still get wrong for a player, read from the
// scene files of the content folder (includes expanded), without running them:
//
// - assets: every picture id names a file, every sound name a
//   sounds/NAME.wav (also the names the code plays by default), every font
//   an entry of fonts.json;
// - puzzles: each answer fits its dials, dials start on their first value and
//   not already on the answer, order puzzles start with every input None, and
//   no two puzzles, talks or used flags set the same flag, while every flag a
//   view waits for is set somewhere;
// - the house: every view is reached from the initial view and leads back to
//   it, and every close-up (a view without side links) has a down link;
// - declared values: what each type's code says it relies on (Expects in its
//   registration: the items and flags the stage controllers read by name);
// - the screens: a sound button on the title at launch, an item dialog whose
//   buttons an animation locks;
// - the stage's own rules (game/stage/stage_content_rules.h): locks leading
//   to the puzzles that open them, the door that can only be passed after its
//   use, use spots that keep RemoveItem true, every stage item obtainable, and
//   a stage entry titled with the saved key;
// - the views' pictures (check/view_art_check.h): wide views that follow their
//   close-ups' changes, spots that lie over a drawn thing.
//
// Problems read "file: /Object/Path/Type.field: what is wrong". Loader errors
// (unknown types, unresolved references) are not repeated here: a scene whose
// `built` entry is false is skipped, since its files may not even parse.
std::vector<std::string> CheckContent(const engine::TypeRegistry& types, const engine::SceneLoader& loader,
                                      const std::vector<bool>& built);

}  // namespace check
