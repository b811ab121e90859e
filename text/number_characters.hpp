#pragma once

namespace sell_ladder::text {

// Stands in for a character outside ASCII that is neither white space nor a
// decimal digit; it is not ASCII, so no ASCII syntax matches it.
inline constexpr char foreign_character = '\x80';

// The ASCII character a code point of a numeric answer reads as: ASCII stays
// as it is, white space outside ASCII is a space, a decimal digit of any
// script its ASCII digit, any other character foreign_character.
//   number_character(U'\u0661') -> '1'     number_character(U'\u3000') -> ' '
//   number_character(U'\u00BD') -> '\x80'  number_character(U'e') -> 'e'
char number_character(char32_t code_point) noexcept;

}  // namespace sell_ladder::text
