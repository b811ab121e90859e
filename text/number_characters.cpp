/*
 * Reduces a code point to one char, settling ASCII before any property lookup.
 */
#include "text/number_characters.hpp"

#include "text/character.hpp"

namespace sell_ladder::text {

char number_character(char32_t code_point) noexcept {
  if (code_point < 0x80) {
    return static_cast<char>(code_point);
  }
  if (is_white_space(code_point)) {
    return ' ';
  }
  // Zero is a digit too, so only -1 falls through; U+0663 gives 3, hence '3'.
  if (const int digit = decimal_digit_value(code_point); digit >= 0) {
    return static_cast<char>('0' + digit);
  }
  return foreign_character;
}

}  // namespace sell_ladder::text
