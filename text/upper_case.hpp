#pragma once

#include <string>
#include <string_view>

namespace sell_ladder::text {

// Every character of well-formed UTF-8 text replaced by its full Unicode
// upper-case mapping, the same in every locale; characters with no upper
// case stay as they are, and a mapping may give several characters.
//   upper_case("abc") -> "ABC"     upper_case("straße") -> "STRASSE"
//   upper_case("ǆ1-") -> "Ǆ1-"     upper_case("") -> ""
std::string upper_case(std::string_view text);

}  // namespace sell_ladder::text
