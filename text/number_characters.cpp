/*
 * Decodes the answer one code point at a time and writes one byte for each, so the result is never
 * longer than the input and the space reserved is enough.
 */
#include "text/number_characters.hpp"

#include <cassert>

#include "text/character.hpp"
#include "text/utf8.hpp"

namespace sell_ladder::text {

std::string map_to_ascii(std::string_view answer) {
  // The loop depends on this: a malformed sequence decodes with size 0, which would take nothing
  // off `answer`.
  assert(!first_invalid_utf8(answer));
  std::string mapped;
  mapped.reserve(answer.size());
  while (!answer.empty()) {
    const CodePoint point = decode_utf8(answer);
    answer.remove_prefix(point.size);
    if (point.value < 0x80) {
      mapped.push_back(static_cast<char>(point.value));
    } else if (is_white_space(point.value)) {
      mapped.push_back(' ');
    } else if (const int digit = decimal_digit_value(point.value); digit >= 0) {
      mapped.push_back(static_cast<char>('0' + digit));
    } else {
      mapped.push_back(foreign_character);
    }
  }
  return mapped;
}

}  // namespace sell_ladder::text
