// The program's own Unicode data and UTF-8 decoder, held to ICU's answers on
// every code point and on every short byte sequence.

#include <gtest/gtest.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/character.hpp"
#include "text/number_characters.hpp"
#include "text/unicode_tables.hpp"
#include "text/upper_case.hpp"
#include "text/utf8.hpp"

namespace sell_ladder {
namespace {

using namespace std::literals;

// Tests the text functions in two ways: sweeps that set the character data and decode_utf8 beside
// ICU, and short tables of inputs with written answers for the encoder, the character data and
// map_to_ascii. Upper cases are compared as UTF-8, so utf8_of turns both a code point and an
// UpperCase into bytes. The character sweep opens one ICU case map and lends it to icu_upper for
// each code point. The decoder sweeps feed byte sequences to a DecoderComparison and then expect
// its count to be zero.
bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string utf8_of(char32_t c) {
  std::string text;
  append_utf8(text, c);
  return text;
}

// Joins the first `size` code points in order, so the two of U+00DF's upper case come out as the
// one string "SS".
std::string utf8_of(const UpperCase& upper) {
  std::string text;
  for (std::size_t i = 0; i < upper.size; ++i) {
    append_utf8(text, upper.code_points[i]);
  }
  return text;
}

// Lets unique_ptr close the map on every way out of the test, including the early return of a
// failed ASSERT.
struct CaseMapClose {
  void operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }
};

// ICU's upper case of one code point in the root locale "", as UTF-8.
std::string icu_upper(const UCaseMap* map, char32_t c) {
  const std::string text = utf8_of(c);
  std::array<char, 64> upper{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t size = ucasemap_utf8ToUpper(map, upper.data(), upper.size(), text.data(),
                                            static_cast<int32_t>(text.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  // Built from the length ICU returns, not up to a terminator, so U+0000 stays a string of one NUL
  // byte and doesn't turn into an empty one.
  return {upper.data(), static_cast<std::size_t>(size)};
}

TEST(UnicodeTables, AgreeWithIcuOnEveryCodePoint) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCaseMap, CaseMapClose> map(ucasemap_open("", 0, &status));
  ASSERT_TRUE(U_SUCCESS(status));
  std::size_t wrong = 0;
  for (char32_t c = 0; c <= 0x10FFFF && wrong < 20; ++c) {
    // append_utf8 does write a surrogate, but as malformed bytes, for which ICU has no upper case
    // to compare with.
    if (is_surrogate(c)) {
      continue;
    }
    const auto icu_c = static_cast<UChar32>(c);
    // The category check limits the value to decimal digits; every other character must give -1,
    // the same answer decimal_digit_value uses for "none".
    const int icu_digit =
        u_charType(icu_c) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(icu_c) : -1;
    const std::string upper = utf8_of(full_upper_case(c));
    const std::string expected_upper = icu_upper(map.get(), c);
    const bool white = u_isUWhiteSpace(icu_c) != 0;
    if (upper != expected_upper || decimal_digit_value(c) != icu_digit ||
        is_white_space(c) != white) {
      ++wrong;
      // std::hex stays in force for the whole message, so a digit value of -1 is printed as
      // ffffffff; the white space answers appear as 1 or 0.
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(c) << ": upper "
                    << (upper == expected_upper ? "right" : "wrong") << ", digit "
                    << decimal_digit_value(c) << " (ICU " << icu_digit << "), white space "
                    << is_white_space(c) << " (ICU " << white << ")";
    }
  }
  // Characters assigned or changed between versions would show up above as mismatches; this check
  // points to that cause. Only the first three characters count, so 15.0 and 15.1 pass as equal.
  EXPECT_EQ(std::string_view(unicode_tables::unicode_version).substr(0, 3),
            std::string_view(U_UNICODE_VERSION).substr(0, 3))
      << "the tables and ICU should be of the same Unicode version";
}

// Decodes the front of `bytes` with ICU's U8_NEXT: the code point and its
// size, or size 0 where ICU finds the bytes ill-formed.
CodePoint icu_decode(const std::vector<std::uint8_t>& bytes) {
  int32_t at = 0;
  UChar32 c = 0;
  U8_NEXT(bytes.data(), at, static_cast<int32_t>(bytes.size()), c);
  // U8_NEXT sets a negative code point on ill-formed input but still moves `at` forward, so the
  // size must be put to 0 here and not taken from `at`.
  if (c < 0) {
    return {0, 0};
  }
  return {static_cast<char32_t>(c), static_cast<std::size_t>(at)};
}

// Counts (and reports the first few of) the byte sequences on which the
// decoder and ICU disagree.
class DecoderComparison {
 public:
  void compare(const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const CodePoint ours = decode_utf8(text);
    const CodePoint icu = icu_decode(bytes);
    // Where both sizes are 0 the sequence counts as agreed; the values are compared only when ICU
    // accepted the bytes, since a refused sequence has no code point.
    if (ours.size != icu.size || (icu.size != 0 && ours.value != icu.value)) {
      // The count goes up for every disagreement, while the message is held to the first ten, so
      // wrong() still gives the full total.
      if (++wrong_ <= 10) {
        std::string hex;
        for (const std::uint8_t b : bytes) {
          // The bytes are printed in decimal: 0xC3 0x28 reads as " 195 40".
          hex += " " + std::to_string(b);
        }
        ADD_FAILURE() << "bytes" << hex << ": decoded size " << ours.size << ", ICU " << icu.size;
      }
    }
  }
  [[nodiscard]] std::size_t wrong() const { return wrong_; }

 private:
  std::size_t wrong_ = 0;
};

TEST(Utf8, DecodesEverySequenceOfUpToThreeBytesAsIcuDoes) {
  DecoderComparison comparison;
  // The counters are unsigned because a uint8_t would wrap from 255 to 0 and the loop would never
  // end. In all 256 + 65,536 + 16,777,216 sequences are compared, the shorter ones covering input
  // cut off in mid-sequence.
  for (unsigned a = 0; a < 256; ++a) {
    const auto first = static_cast<std::uint8_t>(a);
    comparison.compare({first});
    for (unsigned b = 0; b < 256; ++b) {
      const auto second = static_cast<std::uint8_t>(b);
      comparison.compare({first, second});
      for (unsigned c = 0; c < 256; ++c) {
        comparison.compare({first, second, static_cast<std::uint8_t>(c)});
      }
    }
  }
  EXPECT_EQ(comparison.wrong(), 0U);
}

// Trying all four-byte sequences would take over four billion comparisons. Fixing the middle two
// bytes to continuations and sampling the fourth leaves 128 * 64 * 64 * 19 = 9,961,472.
TEST(Utf8, DecodesEveryLeadByteWithContinuationsAsIcuDoes) {
  // A byte of every kind for the fourth place: ASCII, the edges of the
  // continuation ranges, leads of each length, and bytes that never occur.
  constexpr std::array<std::uint8_t, 19> fourth = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                                   0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                                   0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  DecoderComparison comparison;
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned b = 0x80; b <= 0xBF; ++b) {
      for (unsigned c = 0x80; c <= 0xBF; ++c) {
        for (const std::uint8_t d : fourth) {
          comparison.compare({static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(b),
                              static_cast<std::uint8_t>(c), d});
        }
      }
    }
  }
  EXPECT_EQ(comparison.wrong(), 0U);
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
    const bool well_formed = !is_surrogate(c.code_point);
    EXPECT_EQ(first_invalid_utf8(c.utf8) == std::nullopt, well_formed);
    // A surrogate is refused by the decoder, so only well-formed code points are expected to
    // survive the round trip.
    if (well_formed) {
      EXPECT_EQ(decode_utf8(c.utf8).value, c.code_point);
    }
  }
}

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

// The result has one byte per character, not per input byte: U+00A0 U+FF11 U+2009 is eight bytes
// of UTF-8 and maps to the three of " 1 ". The byte 0x80 lies outside ASCII, so it can't be
// mistaken for a character that was really typed.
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
}  // namespace sell_ladder
