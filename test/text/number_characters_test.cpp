// The mapping of a numeric answer to ASCII.

#include <gtest/gtest.h>

#include <string_view>

#include "text/number_characters.hpp"

namespace sell_ladder::text {
namespace {

// Runs map_to_ascii over written answers: Arabic-Indic and fullwidth digits become ASCII digits,
// wide and no-break spaces become a plain space, and U+00BD and U+20AC each become the one byte
// 0x80.
TEST(NumberCharacters, MapsEachCharacterToOneAsciiCharacter) {
  const struct {
    std::string_view answer;
    std::string_view mapped;
  } cases[] = {
      {"", ""},
      {"12.5e-3", "12.5e-3"},
      {"\u0661\u0662", "12"},
      {"1\u3000", "1 "},
      {"\u00A0\uFF11\u2009", " 1 "},
      {"\u00BD", "\x80"},
      {"$\u20AC", "$\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map_to_ascii(c.answer), c.mapped) << c.answer;
  }
}

}  // namespace
}  // namespace sell_ladder::text
