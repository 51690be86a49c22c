/*
 * Turns an asset id into a path under the content folder from its text alone, without checking
 * that the file exists.
 */
#include "backends/sdl/content_path.h"

namespace sdl {

std::optional<std::filesystem::path> ContentFile(const std::filesystem::path& contentDir, std::string_view id) {
  if (id.empty() || id.find('\0') != std::string_view::npos || id.find('\\') != std::string_view::npos) return std::nullopt;
  const std::filesystem::path relative(id);
  if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  // Compares whole path components, so "a..b/c" passes while "a/../b" is refused.
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  return contentDir / relative;
}

}  // namespace sdl
