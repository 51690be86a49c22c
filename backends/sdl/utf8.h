#pragma once
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace sdl {

// One code point of UTF-8 text. The length comes from the lead byte alone and
// stops at the end of the text, and the code takes the low bits of whatever
// follows, so that laying out a damaged text still steps through all of it;
// `wellFormed` says whether the sequence is proper UTF-8 (the shortest form
// of a scalar value, every byte after the lead a continuation byte).
struct Utf8Point {
  char32_t code = 0;
  std::size_t length = 1;
  bool wellFormed = false;
};

inline Utf8Point Utf8At(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t wanted = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  Utf8Point point;
  point.length = std::min(wanted, text.size() - at);
  point.code = wanted == 1 ? lead : lead & (0x7F >> wanted);
  bool continued = true;
  for (std::size_t k = 1; k < point.length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    continued = continued && (next & 0xC0) == 0x80;
    point.code = (point.code << 6) | (next & 0x3F);
  }
  const bool leadValid = lead < 0x80 || (lead >= 0xC2 && lead < 0xF5);
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  point.wellFormed = leadValid && continued && point.length == wanted && point.code >= kShortest[wanted] &&
                     point.code <= 0x10FFFF && !(point.code >= 0xD800 && point.code <= 0xDFFF);
  return point;
}

}  // namespace sdl
