#pragma once

#include <cstddef>
#include <string_view>

namespace sell_ladder::dialogue {

// What is wrong with an answer that is not a number.
enum class NumberError {
  none,
  empty,                 // nothing but white space
  bad_character,         // a character the syntax has no place for here
  space_inside,          // white space inside the number
  misplaced_underscore,  // an underscore not between two digits
  missing_digit,         // a digit is needed here (or at the end)
};

struct NumberRead {
  double value = 0;
  NumberError error = NumberError::none;
  // 1-based character (code point) where the error lies; one past the last
  // character for a digit missing at the end; 0 without an error.
  std::size_t position = 0;
};

// Reads an answer, which must be well-formed UTF-8 (the dialogue checks every
// answer for that as it reads it), as an amount. White space (Unicode's, too) may surround it;
// decimal digits of any script count as 0-9. Accepted: an optional sign, then
// inf, infinity or nan in any case, or digits with at most one point and at
// least one digit, then an optional exponent e/E, sign, digits. A single "_"
// may stand between two digits. The value is the nearest double (ties to
// even); beyond the range it is +-inf, below the smallest subnormal +-0.
//   read_number(" 1_000 ") -> 1000     read_number("1e400") -> inf
//   read_number("-1e-400") -> -0       read_number("\u0661\u0662") -> 12
//   read_number("1,000") -> bad_character at 2    read_number(".") -> missing_digit at 2
NumberRead read_number(std::string_view answer);

}  // namespace sell_ladder::dialogue
