#pragma once

#include <string>
#include <string_view>

namespace sell_ladder::text {

// Stands in mapped text for a character outside ASCII that is neither white
// space nor a decimal digit; it is not ASCII, so no ASCII syntax matches it.
inline constexpr char foreign_character = '\x80';

// Maps a numeric answer, which must be well-formed UTF-8, to one ASCII
// character per code point: ASCII stays as it is, white space outside ASCII
// becomes a space, a decimal digit of any script its ASCII digit, any other
// character foreign_character.
//   map_to_ascii("\u0661\u0662") -> "12"     map_to_ascii("1\u3000") -> "1 "
//   map_to_ascii("\u00BD") -> "\x80"
std::string map_to_ascii(std::string_view answer);

}  // namespace sell_ladder::text
