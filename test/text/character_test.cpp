// The character data: full upper case, decimal digit value, white space.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "text/character.hpp"
#include "text/utf8.hpp"
#include "utf8_of.hpp"

namespace sell_ladder::text {
namespace {

using test::utf8_of;

TEST(Character, AnswersTheContractExamples) {
  const struct {
    char32_t code_point;
    std::string_view upper;
    int digit;
    bool white;
  } cases[] = {
      {U'a', "A", -1, false},
      {U'\u00DF', "SS", -1, false},
      {U'1', "1", 1, false},
      {U'7', "7", 7, false},
      {U'\u01C6', "\u01C4", -1, false},
      {U'\u0390', "\u0399\u0308\u0301", -1, false},  // three code points
      {U'\u0663', "\u0663", 3, false},
      {U'x', "X", -1, false},
      {U'\u00B2', "\u00B2", -1, false},  // a digit, but not a decimal one
      {U' ', " ", -1, true},
      {U'\u3000', "\u3000", -1, true},
      {U'\u200B', "\u200B", -1, false},  // zero width, not White_Space
      {U'\U0001D7CE', "\U0001D7CE", 0, false},
      {U'\U0001D7FF', "\U0001D7FF", 9, false},
      {0x10FFFF, "\U0010FFFF", -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_of(full_upper_case(c.code_point)), c.upper);
    EXPECT_EQ(decimal_digit_value(c.code_point), c.digit);
    EXPECT_EQ(is_white_space(c.code_point), c.white);
  }
}

}  // namespace
}  // namespace sell_ladder::text
