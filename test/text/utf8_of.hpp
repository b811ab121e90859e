#pragma once

#include <cstddef>
#include <string>

#include "text/character.hpp"
#include "text/utf8.hpp"

namespace sell_ladder::test {

// A code point, or the code points of an upper case, as UTF-8.
inline std::string utf8_of(char32_t c) {
  std::string bytes;
  text::append_utf8(bytes, c);
  return bytes;
}

inline std::string utf8_of(const text::UpperCase& upper) {
  std::string bytes;
  for (std::size_t i = 0; i < upper.size; ++i) {
    text::append_utf8(bytes, upper.code_points[i]);
  }
  return bytes;
}

}  // namespace sell_ladder::test
