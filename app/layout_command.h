#pragma once
#include <filesystem>

#include "backends/headless/automation.h"

namespace app {

// `layout SCALE FONT SIZE WIDTH TEXT`: the lines a label draws TEXT in, as
// the renderer lays it out at SCALE window pixels per canvas unit, in the
// font asset FONT of the content's font table at SIZE canvas units, wrapped
// at WIDTH canvas units (`-`: a label that does not wrap, which breaks at
// line breaks only). TEXT is UTF-8, percent-encoded as a URL component is
// (so that it is one word). Answers "lines", with the "fontSize" and
// "wrapWidth" in pixels that they were laid out at, and "breaks": every break
// the layout may take in TEXT at any width, as the byte offsets past them,
// each with "a" (allowed) or "m" (a line break), e.g. "6a 13m 20a". Only in
// builds that draw (the desktop backend, the page): the lines are the drawn ones.
inline constexpr headless::CommandInfo kLayoutCommand{
    "layout", "SCALE FONT SIZE WIDTH|- TEXT", headless::CommandInfo::kAnyWords, headless::CommandInfo::kAnyWords,
    "The lines a label draws TEXT in (UTF-8, percent-encoded as a URL component) at SCALE window pixels per canvas "
    "unit, in the font asset FONT at SIZE canvas units, wrapped at WIDTH canvas units (`-`: no wrapping). "
    "`lines`, with the `fontSize` and `wrapWidth` in pixels, and `breaks`: every break the layout may take, as "
    "byte offsets past them with `a` (allowed) or `m` (a line break). Only in builds that draw."};
void InstallLayoutCommand(headless::Automation& automation, const std::filesystem::path& contentDir);

}  // namespace app
