#include "dialogue/number_syntax.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/std_fallback.hpp"

#include "exact_money.hpp"
#include "test_support.hpp"

namespace sell_ladder::dialogue {
namespace {

using namespace std::literals;

using test::inf;

// The answer is an owned string because two cases are put together at run time from
// half_smallest_subnormal. NaN cannot be listed as a value, since it never compares equal.
struct ValueCase {
  std::string answer;
  double value;
};

// 2^-1075 in full: half the smallest subnormal, times 10^324.
const std::string half_smallest_subnormal =
    "2.47032822920623272088284396434110686182529901307162382212792841250337753635104375932649918"
    "1808179961898982823477228588654633283551779698981993873980053909390631503565951557022639229"
    "0858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269"
    "9037063119282795585513329278343384093519780155312465972635795746227664652728272200563740064"
    "8549997709659947045402082816622623785739345073633900796776193057750674017632467360096895134"
    "0535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646"
    "2395249126236538818796362393732804238910186723484976682350898633885879256283027559956575244"
    "5550725518931369083625477918694866799496832404970582102851318545139621383772282614543769341"
    "2532098591327667236328125";

// Going out of range is not an error here: 1e400 reads as infinity and 1e-400 as zero, both with
// NumberError::none. The exponents of 26 nines fit no 64-bit integer, so the result must follow
// from the digits before them: infinity for 1, zero for 0.
TEST(NumberSyntax, ReadsValidForms) {
  const ValueCase cases[] = {
      {"12", 12},
      {"12.", 12},
      {".5", 0.5},
      {"0.5", 0.5},
      {"+7", 7},
      {"-7", -7},
      {" 1_000 ", 1000},
      {"1_000", 1000},
      {"1.5_0", 1.5},
      {"1e1_0", 1e10},
      {"1_2.3_4e1_0", 12.34e10},
      {"1e1", 10},
      {"1E+2", 100},
      {"1e-2", 0.01},
      {".10", 0.1},
      {"007", 7},
      {"\t\n\v\f\r 3 \r", 3},
      {"\u00a05\u3000", 5},         // no-break and ideographic spaces
      {"\u0661\u0660\u0660", 100},  // Arabic-Indic digits
      {"\u0661\u0662", 12},
      {"\uff11\uff12.\uff15", 12.5},        // full-width digits
      {"\u0967_\u0966\u0966\u0966", 1000},  // Devanagari with an underscore
      {"1e400", inf},
      {"-1e400", -inf},
      {"1e99999999999999999999999999", inf},
      {"1e-400", 0},
      {"0e99999999999999999999999999", 0},
      {"inf", inf},
      {"-Infinity", -inf},
      {"iNf", inf},
      {"+INFINITY", inf},
      // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2: ties go to even.
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"9007199254740993.000000000000000000000000000001", 9007199254740994.0},
      // Half the smallest subnormal: a tie between zero and it, so zero;
      // a digit more lifts it to the smallest subnormal.
      {half_smallest_subnormal + "e-324", 0},
      {half_smallest_subnormal + "1e-324", std::numeric_limits<double>::denorm_min()},
      {"4.9e-324", std::numeric_limits<double>::denorm_min()},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},  // subnormal, no error
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"1.7976931348623159e308", inf},  // past the halfway point to 2^1024
  };
  for (const auto& c : cases) {
    const NumberRead read = read_number(c.answer);
    EXPECT_EQ(read.error, NumberError::none) << c.answer;
    EXPECT_EQ(read.value, c.value) << c.answer;
  }
}

// signbit is needed because -0.0 == 0.0 holds. A NaN differs even from itself, so isnan does that
// check, and it accepts either sign.
TEST(NumberSyntax, KeepsTheSignOfZeroAndNan) {
  EXPECT_TRUE(std::signbit(read_number("-1e-400").value));
  EXPECT_TRUE(std::signbit(read_number("-0").value));
  EXPECT_FALSE(std::signbit(read_number("1e-400").value));
  EXPECT_TRUE(std::isnan(read_number("nan").value));
  EXPECT_TRUE(std::isnan(read_number("-NaN").value));
  EXPECT_TRUE(std::isnan(read_number("+nAn").value));
}

struct ErrorCase {
  std::string_view answer;
  NumberError error;
  // Counted in characters from 1, not in bytes: in the full-width case the point is character 2
  // although it starts at byte 4. An empty answer gives 0, and a missing digit is one past the
  // end, so "1e+" gives 4.
  std::size_t position;
};

// A wrong character is reported before a missing digit: ".e1" fails at the e, while "." fails for
// lack of a digit. Words must match inf, infinity or nan as a whole, otherwise the first letter is
// blamed, as in "nan()". Of two underscores in a row the first is at fault, so "1__0" gives 2.
TEST(NumberSyntax, RejectsInvalidFormsWithKindAndPosition) {
  const ErrorCase cases[] = {
      {"", NumberError::empty, 0},
      {"   ", NumberError::empty, 0},
      {"\u3000", NumberError::empty, 0},
      {"$10", NumberError::bad_character, 1},
      {"1,000", NumberError::bad_character, 2},
      {"10$", NumberError::bad_character, 3},
      {"1 000", NumberError::space_inside, 2},
      {"- 1", NumberError::space_inside, 2},
      {"1\u00a0000", NumberError::space_inside, 2},
      {".", NumberError::missing_digit, 2},
      {"-", NumberError::missing_digit, 2},
      {"+.", NumberError::missing_digit, 3},
      {"1e", NumberError::missing_digit, 3},
      {"1e+", NumberError::missing_digit, 4},
      {".e1", NumberError::bad_character, 2},
      {"e1", NumberError::bad_character, 1},
      {"1..2", NumberError::bad_character, 3},
      {"1.2.3", NumberError::bad_character, 4},
      {"1e2.5", NumberError::bad_character, 4},
      {"1e2e3", NumberError::bad_character, 4},
      {"_1", NumberError::misplaced_underscore, 1},
      {"1_", NumberError::misplaced_underscore, 2},
      {"1__0", NumberError::misplaced_underscore, 2},
      {"1_.5", NumberError::misplaced_underscore, 2},
      {"1._5", NumberError::misplaced_underscore, 3},
      {"1_e5", NumberError::misplaced_underscore, 2},
      {"1e_5", NumberError::misplaced_underscore, 3},
      {"1e-_5", NumberError::misplaced_underscore, 4},
      {"-_1", NumberError::misplaced_underscore, 2},
      {"+-1", NumberError::bad_character, 2},
      {"--1", NumberError::bad_character, 2},
      {"0x10", NumberError::bad_character, 2},
      {"1/2", NumberError::bad_character, 2},
      {"\u00bd", NumberError::bad_character, 1},         // vulgar fraction one half
      {"\u00b2", NumberError::bad_character, 1},         // superscript two
      {"\u22121", NumberError::bad_character, 1},        // the minus sign U+2212
      {"\uff11\uff0e5", NumberError::bad_character, 2},  // full-width point
      {"\u2167", NumberError::bad_character, 1},         // Roman numeral eight
      {"infinit", NumberError::bad_character, 1},
      {"infinityy", NumberError::bad_character, 1},
      {"nan()", NumberError::bad_character, 1},
      {"in f", NumberError::bad_character, 1},
      {"\uff49nf", NumberError::bad_character, 1},  // full-width i
      {"1\x01", NumberError::bad_character, 2},
      {"1\0"
       "2"sv,
       NumberError::bad_character, 2},
  };
  for (const auto& c : cases) {
    const NumberRead read = read_number(c.answer);
    EXPECT_EQ(read.error, c.error) << c.answer;
    EXPECT_EQ(read.position, c.position) << c.answer;
  }
}

// Random numerals of the allowed form, with underscores, leading zeros and
// exponents of every size, against glibc's correctly rounded strtod in the
// "C" locale on the same text without underscores.
TEST(NumberSyntax, AgreesWithStrtodOnRandomNumerals) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  std::mt19937_64 random(7);
  const auto pick = [&](std::uint64_t n) { return static_cast<std::size_t>(random() % n); };
  const auto digits = [&](std::string& text, std::string& plain, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 && pick(6) == 0) {
        text += '_';
      }
      const char digit = static_cast<char>('0' + pick(10));
      text += digit;
      plain += digit;
    }
  };
  for (std::size_t i = 0; i < test::random_cases(200'000); ++i) {
    std::string text;
    std::string plain;
    if (pick(2) == 0) {
      const char sign = pick(2) == 0 ? '-' : '+';
      text += sign;
      plain += sign;
    }
    const std::size_t whole = pick(4) == 0 ? pick(40) : pick(20);
    const std::size_t fraction = pick(3) == 0 ? 0 : pick(30);
    digits(text, plain, whole);
    if (fraction > 0 || whole == 0 || pick(4) == 0) {
      text += '.';
      plain += '.';
      digits(text, plain, whole == 0 ? fraction + 1 : fraction);
    }
    if (pick(2) == 0) {
      text += pick(2) == 0 ? 'e' : 'E';
      plain += 'e';
      if (pick(2) == 0) {
        text += '-';
        plain += '-';
      }
      digits(text, plain, 1 + pick(3));
    }
    const NumberRead read = read_number(text);
    ASSERT_EQ(read.error, NumberError::none) << text;
    const double expected = std::strtod(plain.c_str(), nullptr);
    ASSERT_EQ(base::bit_cast<std::uint64_t>(read.value), base::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

// Halfway between two neighbouring doubles x < y lies (2m + 1) * 2^(e - 1),
// with x = m * 2^e: its exact decimal form must read as the one of the two
// with an even mantissa, and the least bit above or below it as y or x.
// The reference is exact integer arithmetic, independent of any strtod.
TEST(NumberSyntax, ReadsHalfwayPointsToEvenAgainstExactDecimals) {
  std::vector<double> doubles = {0.0,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                 std::numeric_limits<double>::min(),
                                 0.1,
                                 1.0,
                                 9007199254740992.0,
                                 std::nextafter(9007199254740992.0, 0.0),
                                 std::nextafter(std::numeric_limits<double>::max(), 0.0),
                                 std::numeric_limits<double>::max()};
  std::mt19937_64 random(1075);
  while (doubles.size() < test::random_cases(2'000)) {
    const double x = base::bit_cast<double>(random() >> 1);  // positive
    if (std::isfinite(x)) {
      doubles.push_back(x);
    }
  }
  // D / 10^k as a numeral "De-k"; D one less when `below`.
  const auto numeral = [](const test::Decimal& value, std::string_view last) {
    return value.digits + std::string(last) + "e-" + std::to_string(value.scale + last.size());
  };
  for (const double x : doubles) {
    const auto bits = base::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = (biased == 0 ? 1 : biased) - 1075;
    const double y = std::nextafter(x, inf);
    const double even = (bits & 1) == 0 ? x : y;
    test::Decimal half = test::exact_decimal(2 * m + 1, e - 1);
    const std::string exact = numeral(test::exact_decimal(m, e), "");
    const std::string above = numeral(half, "1");
    const std::string at = numeral(half, "");
    // The same a thousand digits further on, past the digits a numeral's
    // value keeps: what lies beyond them still decides the side.
    const std::string zeros(1'000, '0');
    const std::string at_far = numeral(half, zeros);
    const std::string above_far = numeral(half, zeros + "1");
    // Just below: D - 1 followed by a 9 (D ends in 5, or is odd when k = 0).
    std::size_t i = half.digits.size();
    while (half.digits[i - 1] == '0') {
      half.digits[--i] = '9';
    }
    --half.digits[i - 1];
    const std::string below = numeral(half, "9");
    const std::string below_far = numeral(half, std::string(1'000, '9'));
    const struct {
      const std::string& text;
      double value;
    } cases[] = {{exact, x},     {at, even},     {above, y},    {below, x},
                 {at_far, even}, {above_far, y}, {below_far, x}};
    for (const auto& c : cases) {
      const NumberRead read = read_number(c.text);
      ASSERT_EQ(read.error, NumberError::none) << c.text;
      ASSERT_EQ(base::bit_cast<std::uint64_t>(read.value), base::bit_cast<std::uint64_t>(c.value))
          << std::hexfloat << x << ": " << c.text;
    }
  }
}

TEST(NumberSyntax, ReadsVeryLongAnswers) {
  const std::string ones(5'000'000, '1');
  EXPECT_EQ(read_number(ones).value, inf);
  EXPECT_EQ(read_number("0." + ones).value, 0.1111111111111111);
  const NumberRead bad = read_number(ones + "x");
  EXPECT_EQ(bad.error, NumberError::bad_character);
  EXPECT_EQ(bad.position, ones.size() + 1);
  // Zeros, leading, between the point and the first digit, or before an
  // exponent that takes them back, by far more than the digits a value keeps.
  const std::string zeros(2'000, '0');
  const ValueCase cases[] = {
      {zeros + "1", 1},
      {"0." + zeros + "1e2001", 1},
      {"1" + zeros + "e-2000", 1},
      {"1" + zeros + "1e-2001", 1},
      {"4" + zeros + "e-2324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157" + zeros + "1e308", std::numeric_limits<double>::max()},
      {"1" + std::string(1'000'000, ' '), 1},
  };
  for (const auto& c : cases) {
    const NumberRead read = read_number(c.answer);
    EXPECT_EQ(read.error, NumberError::none) << c.answer.substr(0, 40);
    EXPECT_EQ(read.value, c.value) << c.answer.substr(0, 40);
  }
  const NumberRead inside = read_number("1" + std::string(1'000'000, ' ') + "2");
  EXPECT_EQ(inside.error, NumberError::space_inside);
  EXPECT_EQ(inside.position, 2U);
}

}  // namespace
}  // namespace sell_ladder::dialogue
