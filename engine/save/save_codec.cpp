#include "engine/save/save_codec.h"

#include <charconv>
#include <string_view>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace engine {
namespace {

// from_chars rather than strtol/strtof: no locale, no leading blanks or '+',
// and it reports overflow instead of clamping. The whole text must be used so
// that "12abc" or "1,2" never passes as a number.
template <typename T>
std::optional<T> ParseWhole(std::string_view s) {
  T value{};
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc{} || ptr != end || s.empty()) return std::nullopt;
  return value;
}

#ifdef __EMSCRIPTEN__
// The browser build's C++ library has from_chars and to_chars for integers
// only. Its C library runs in the "C" locale alone, so printf and strtof
// stand in, held to the same rules: the shortest text that reads back to the
// same bits; no blanks, '+' or hexadecimal; overflow refused.
std::string ShortestText(float v) {
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buffer, nullptr) == v) break;
  }
  return buffer;
}

template <>
std::optional<float> ParseWhole<float>(std::string_view s) {
  if (s.empty() || s.front() == '+' || s.find_first_of(" \t\n\r\f\vxX") != std::string_view::npos) return std::nullopt;
  const std::string text(s);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
  return value;
}
#endif

}  // namespace

std::optional<bool> SaveCodec<bool>::Decode(const std::string& s) {
  if (s == "1") return true;
  if (s == "0") return false;
  return std::nullopt;
}

std::optional<std::int32_t> SaveCodec<std::int32_t>::Decode(const std::string& s) {
  return ParseWhole<std::int32_t>(s);
}

// Shortest text that reads back to the same bits, and independent of the
// C locale's decimal separator, which "%g" would follow.
std::string SaveCodec<float>::Encode(float v) {
#ifdef __EMSCRIPTEN__
  return ShortestText(v);
#else
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ptr);
#endif
}

std::optional<float> SaveCodec<float>::Decode(const std::string& s) { return ParseWhole<float>(s); }

std::string EncodeIntList(const std::vector<std::int32_t>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

std::optional<std::vector<std::int32_t>> DecodeIntList(const std::string& s) {
  std::vector<std::int32_t> out;
  if (s.empty()) return out;
  std::string_view rest = s;
  while (true) {
    std::size_t comma = rest.find(',');
    auto value = ParseWhole<std::int32_t>(rest.substr(0, comma));
    if (!value) return std::nullopt;
    out.push_back(*value);
    if (comma == std::string_view::npos) return out;
    rest.remove_prefix(comma + 1);
  }
}

}  // namespace engine
