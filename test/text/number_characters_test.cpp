// The ASCII character each code point of a numeric answer reads as.

#include <gtest/gtest.h>

#include "text/number_characters.hpp"

namespace sell_ladder::text {
namespace {

TEST(NumberCharacters, MapsEachCodePointToOneAsciiCharacter) {
  const struct {
    char32_t code_point;
    char mapped;
  } cases[] = {
      {U'1', '1'},         {U'e', 'e'},          {U'-', '-'},         {U'\x7F', '\x7F'},
      {U'\u0661', '1'},    {U'\uFF11', '1'},     {U'\u0669', '9'},    {U'\u3000', ' '},
      {U'\u00A0', ' '},    {U'\u2009', ' '},     {U'\u00BD', '\x80'}, {U'\u20AC', '\x80'},
      {U'\u0080', '\x80'}, {U'\U0001D7CE', '0'},  // mathematical bold digit zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_character(c.code_point), c.mapped) << static_cast<unsigned>(c.code_point);
  }
}

}  // namespace
}  // namespace sell_ladder::text
