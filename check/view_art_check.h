#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/content_rules.h"

namespace check {

// What the views' pictures must show, read from a scene's objects and the art
// manifest (art/manifest.json: what each picture draws, written beside the
// pictures by the script that draws them):
//
// - a wide view follows its close-ups: for every item or flag by which a
//   close-up's picture changes (a pick-up, use or flag record whose two
//   pictures differ, or what its controller's registration declares with
//   PicturesFollow), the view that zooms into it names the same item or flag,
//   in its controller or in a StateShown picture, so it can draw the change
//   small;
// - a wide view draws what its close-ups draw: a thing the manifest names in
//   both first pictures (a view's own Image) is drawn in the same state in
//   both, and a thing the view draws under the spot that zooms into a close-up
//   is drawn by that close-up too;
// - a wide view shows a lock's dials as they are: every window of a code
//   puzzle's dial that one of its pictures draws (the manifest's dials) has a
//   DialShown over it that follows that dial of that puzzle's check;
// - a spot shows a thing: the rect of every invisible tap spot of a view
//   covers most of a drawn shape of one of the view's pictures (not its
//   background, not a bare line of the floor or the wall);
// - a clue draws its answer: for each puzzle of the stage's design data
//   (stage/puzzles.json) that names its clue pictures, the shapes those pictures
//   mark (the manifest's clues) name, for every dial N, exactly the symbol of the
//   scene's answer (a dial picture's name after its kind, or a letter).
//
// Problems read "file: /Object/Path: what is wrong", like the content check's.
std::vector<std::string> CheckViewArt(const engine::TypeRegistry& types, const engine::ContentDoc& doc,
                                      const std::filesystem::path& contentDir);

}  // namespace check
