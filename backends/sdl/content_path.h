#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace sdl {

// The file an asset id names inside the content folder. Ids come from scene
// files, so one that is empty, absolute or climbs out with ".." names no file.
std::optional<std::filesystem::path> ContentFile(const std::filesystem::path& contentDir, std::string_view id);

}  // namespace sdl
