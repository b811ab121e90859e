// The UTF-8 check, decoder, lead-byte table and encoder.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.hpp"

namespace sell_ladder {
namespace {

using namespace std::literals;

std::string utf8_of(char32_t c) {
  std::string text;
  append_utf8(text, c);
  return text;
}

TEST(Utf8, FindsTheFirstMalformedSequence) {
  const struct {
    std::string_view text;
    std::optional<std::size_t> bad;
  } cases[] = {
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"a\0b"sv, std::nullopt},
      {"stra\xc3\x9f"
       "e",
       std::nullopt},
      {"\xf4\x8f\xbf\xbf", std::nullopt},  // U+10FFFF
      {"\xef\xbf\xbf", std::nullopt},      // U+FFFF
      {"a\xff", 1},
      {"\x80", 0},              // stray continuation byte
      {"ab\xc3", 2},            // cut two-byte sequence
      {"\xe2\x82", 0},          // cut three-byte sequence
      {"\xc3\x28", 0},          // continuation missing
      {"\xc0\x80", 0},          // overlong NUL
      {"\xc1\xbf", 0},          // overlong
      {"\xe0\x80\xaf", 0},      // overlong
      {"\xf0\x80\x80\xaf", 0},  // overlong
      {"\xed\xa0\x80", 0},      // encoded surrogate U+D800
      {"\xed\xbf\xbf", 0},      // encoded surrogate U+DFFF
      {"\xf4\x90\x80\x80", 0},  // U+110000
      {"\xf5\x80\x80\x80", 0},
      {"ok\xe2\x82\xac\xfe", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_invalid_utf8(c.text), c.bad) << c.text;
  }
}

TEST(Utf8, DecodesOneCodePoint) {
  const struct {
    std::string_view text;
    char32_t value;
    std::size_t size;
  } cases[] = {
      {"a", U'a', 1},
      {"\xc3\x9f", U'\u00df', 2},
      {"\xe2\x82\xac!", U'\u20ac', 3},
      {"\xf0\x9f\x92\xb0", U'\U0001F4B0', 4},
      {"\xc3", 0, 0},
      {"\xed\xa0\x80", 0, 0},
  };
  for (const auto& c : cases) {
    const CodePoint point = decode_utf8(c.text);
    EXPECT_EQ(point.value, c.value) << c.text;
    EXPECT_EQ(point.size, c.size) << c.text;
  }
}

TEST(Utf8, NamesTheLeadByteRanges) {
  const struct {
    std::size_t size;  // 0 for no range
    unsigned char lead;
    unsigned char second_low;
    unsigned char second_high;
  } cases[] = {
      {0, 0x7F, 0, 0},       {0, 0x80, 0, 0},       {0, 0xC1, 0, 0},       {2, 0xC2, 0x80, 0xBF},
      {2, 0xDF, 0x80, 0xBF}, {3, 0xE0, 0xA0, 0xBF}, {3, 0xE1, 0x80, 0xBF}, {3, 0xED, 0x80, 0x9F},
      {3, 0xEF, 0x80, 0xBF}, {4, 0xF0, 0x90, 0xBF}, {4, 0xF3, 0x80, 0xBF}, {4, 0xF4, 0x80, 0x8F},
      {0, 0xF5, 0, 0},       {0, 0xFF, 0, 0},
  };
  for (const auto& c : cases) {
    const Utf8LeadRange* range = utf8_lead_range(c.lead);
    if (c.size == 0) {
      EXPECT_EQ(range, nullptr) << int{c.lead};
      continue;
    }
    ASSERT_NE(range, nullptr) << int{c.lead};
    EXPECT_EQ(range->size, c.size) << int{c.lead};
    EXPECT_EQ(range->second_low, c.second_low) << int{c.lead};
    EXPECT_EQ(range->second_high, c.second_high) << int{c.lead};
    EXPECT_TRUE(c.lead >= range->first && c.lead <= range->last) << int{c.lead};
  }
}

TEST(Utf8, EncodesEachLengthAndMarksSurrogates) {
  const struct {
    char32_t code_point;
    std::string_view utf8;
  } cases[] = {
      {U'a', "a"},
      {0, "\0"sv},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {U'\u20AC', "\xe2\x82\xac"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
      {0xD800, "\xed\xa0\x80"},  // a surrogate: written, and found malformed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_of(c.code_point), c.utf8);
    const bool well_formed = c.code_point < 0xD800 || c.code_point > 0xDFFF;
    EXPECT_EQ(first_invalid_utf8(c.utf8) == std::nullopt, well_formed);
    if (well_formed) {
      EXPECT_EQ(decode_utf8(c.utf8).value, c.code_point);
    }
  }
}

}  // namespace
}  // namespace sell_ladder
