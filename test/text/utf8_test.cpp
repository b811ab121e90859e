// The UTF-8 check, decoder, lead-byte table and encoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.hpp"
#include "utf8_of.hpp"

namespace sell_ladder::text {
namespace {

using test::utf8_of;

using namespace std::literals;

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

// Every lead byte against what UTF-8 itself allows: the first two bytes of
// every Unicode scalar value (U+0000..U+10FFFF without the surrogates),
// worked out bit by bit here, give for each lead byte its sequence length
// and the lowest and highest second byte; a lead that no scalar value of
// two or more bytes starts with has no range.
TEST(Utf8, NamesTheLeadByteRanges) {
  struct Seen {
    std::size_t size = 0;
    unsigned low = 0xFF;
    unsigned high = 0;
  };
  std::array<Seen, 256> seen{};
  for (char32_t point = 0x80; point <= 0x10FFFF; ++point) {
    if (point >= 0xD800 && point <= 0xDFFF) {
      continue;
    }
    const std::size_t size = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    const unsigned lead_bits = size == 2 ? 0xC0 : size == 3 ? 0xE0 : 0xF0;
    const unsigned lead = lead_bits | (point >> (6 * (size - 1)));
    const unsigned second = 0x80 | ((point >> (6 * (size - 2))) & 0x3F);
    Seen& entry = seen.at(lead);
    entry.size = size;
    entry.low = std::min(entry.low, second);
    entry.high = std::max(entry.high, second);
  }
  for (unsigned lead = 0; lead < 256; ++lead) {
    const Utf8LeadRange* range = utf8_lead_range(static_cast<unsigned char>(lead));
    const Seen& expected = seen.at(lead);
    if (expected.size == 0) {
      EXPECT_EQ(range, nullptr) << lead;
      continue;
    }
    ASSERT_NE(range, nullptr) << lead;
    EXPECT_EQ(range->size, expected.size) << lead;
    EXPECT_EQ(range->second_low, expected.low) << lead;
    EXPECT_EQ(range->second_high, expected.high) << lead;
    EXPECT_TRUE(lead >= range->first && lead <= range->last) << lead;
  }
  // The contract's examples.
  ASSERT_NE(utf8_lead_range(0xE0), nullptr);
  EXPECT_EQ(utf8_lead_range(0xE0)->first, 0xE0);
  EXPECT_EQ(utf8_lead_range(0xE0)->last, 0xE0);
  EXPECT_EQ(utf8_lead_range(0xC0), nullptr);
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
}  // namespace sell_ladder::text
