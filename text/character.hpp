#pragma once

#include <array>
#include <cstddef>

namespace sell_ladder::text {

// The full upper case of one code point: one to three code points.
struct UpperCase {
  std::array<char32_t, 3> code_points;
  std::size_t size;
};

// The full upper-case mapping of a code point, the same in every locale: the
// unconditional special cases where the upper case is several code points,
// else the simple mapping; a code point with no upper case maps to itself.
//   full_upper_case(U'a') -> {U'A'}      full_upper_case(U'ß') -> {U'S', U'S'}
//   full_upper_case(U'1') -> {U'1'}      full_upper_case(U'ǆ') -> {U'Ǆ'}
UpperCase full_upper_case(char32_t code_point) noexcept;

// The value 0 to 9 of a decimal digit (general category Nd) of any script;
// -1 for any other code point.
//   decimal_digit_value(U'7') -> 7     decimal_digit_value(U'\u0663') -> 3
//   decimal_digit_value(U'x') -> -1    decimal_digit_value(U'\u00B2') -> -1
int decimal_digit_value(char32_t code_point) noexcept;

// Whether a code point has Unicode's White_Space property.
//   is_white_space(U' ') -> true     is_white_space(U'\u3000') -> true
//   is_white_space(U'\u200B') -> false
bool is_white_space(char32_t code_point) noexcept;

}  // namespace sell_ladder::text
