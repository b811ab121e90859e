#include "table/money_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/std_fallback.hpp"

#include "exact_money.hpp"
#include "test_support.hpp"

namespace sell_ladder::table {
namespace {

struct MoneyCase {
  double amount;
  const char* text;
};

using test::inf;
using test::nan;
constexpr double largest = std::numeric_limits<double>::max();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();

// The whole part of the largest double, 309 digits.
const std::string largest_digits =
    "179769313486231570814527423731704356798070567525844996598917476803157260780028538760"
    "589558632766878171540458953514382464234321326889464182768467546703537516986049910576"
    "551282076245490090389328944075868508455133942304583236903222948165808559332123348274"
    "797826204144723168738177180919299881250404026184124858368";

std::string grouped(const std::string& digits) {
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      text += ',';
    }
    text += digits[i];
  }
  return text;
}

TEST(MoneyText, FormatsEveryKindOfAmount) {
  const MoneyCase cases[] = {
      {0.0, "0.00"},
      {-0.0, "-0.00"},
      {-0.001, "-0.00"},
      {0.001, "0.00"},
      {0.125, "0.12"},
      {0.375, "0.38"},
      {2.675, "2.67"},
      {1.005, "1.00"},
      {0.015, "0.01"},
      {0.025, "0.03"},
      {0.005, "0.01"},  // the double is a little above 0.005
      {12, "12.00"},
      {999.995, "1,000.00"},
      {999.994, "999.99"},
      {1000, "1,000.00"},
      {100, "100.00"},
      {1'000'000.5, "1,000,000.50"},
      {-1'234'567.5, "-1,234,567.50"},
      {1e20, "100,000,000,000,000,000,000.00"},
      {1e23, "99,999,999,999,999,991,611,392.00"},
      {9007199254740992.0, "9,007,199,254,740,992.00"},
      {9007199254740993.0, "9,007,199,254,740,992.00"},  // reads as 2^53
      {1.8e17, "180,000,000,000,000,000.00"},
      {184467440737095516.0, "184,467,440,737,095,520.00"},
      {smallest_subnormal, "0.00"},
      {-smallest_subnormal, "-0.00"},
      {std::numeric_limits<double>::min(), "0.00"},
      {inf, "inf"},
      {-inf, "-inf"},
      {nan, "nan"},
      {-nan, "nan"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(money_text(c.amount), c.text) << std::hexfloat << c.amount;
    EXPECT_EQ(money_text_exact(c.amount), c.text) << std::hexfloat << c.amount;
  }
}

TEST(MoneyText, WritesTheLargestDoubleInFullWithinTheStatedSize) {
  const std::string expected = "-" + grouped(largest_digits) + ".00";
  ASSERT_EQ(expected.size(), money_text_max_size);
  // Guard bytes on both sides of a buffer of exactly the stated size.
  std::vector<char> buffer(money_text_max_size + 2, '#');
  char* const end = write_money_text(buffer.data() + 1, -largest);
  EXPECT_EQ(std::string(buffer.data() + 1, end), expected);
  EXPECT_EQ(buffer.front(), '#');
  EXPECT_EQ(buffer.back(), '#');
  EXPECT_EQ(money_text(largest), expected.substr(1));
}

// Amounts where a fast path is most likely to slip: random bit patterns,
// every power of two, runs of neighbours around 2^53, 2^63/100 and 2^64/100,
// and doubles next to cent values and exact half-cent ties.
std::vector<double> hard_amounts(std::size_t random_count) {
  std::vector<double> amounts;
  amounts.reserve(random_count);
  std::mt19937_64 random(20261216);
  for (std::size_t i = 0; i < random_count; ++i) {
    amounts.push_back(base::bit_cast<double>(random()));
  }
  for (int e = -1074; e <= 1023; ++e) {
    amounts.push_back(std::ldexp(1.0, e));
    amounts.push_back(-std::ldexp(1.0, e));
  }
  const auto around = [&](double center, int ulps) {
    double below = center;
    double above = center;
    for (int i = 0; i < ulps; ++i) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, inf);
      amounts.push_back(below);
      amounts.push_back(above);
    }
  };
  const int ulps = static_cast<int>(test::random_cases(100'000));
  around(9007199254740992.0, ulps);
  around(std::ldexp(1.0, 63) / 100, ulps);
  around(std::ldexp(1.0, 64) / 100, ulps);
  std::uniform_int_distribution<std::int64_t> cents(0, std::int64_t{1} << 50);
  for (std::size_t i = 0; i < random_count / 10; ++i) {
    const auto k = static_cast<double>(cents(random));
    const double half_tie = (2 * k + 1) / 8;  // exact in binary: ends in .x25 or .x75
    amounts.push_back(half_tie);
    double near = k / 100;
    for (int step = 0; step < 2; ++step) {
      near = std::nextafter(near, inf);
    }
    around(near, 4);
  }
  return amounts;
}

// Endings as the ladder's gain and take columns have them.
constexpr FractionEnding<8> gain_text("(+$");
constexpr FractionEnding<16> take_text(")\t\tTake: $");
// The shortest fixed text in the narrowest and the widest entries.
constexpr FractionEnding<4> plain_text("");
constexpr FractionEnding<16> plain_wide_text("");

// Writes with a MoneyColumn, as the ladder does.
std::string column_text(MoneyColumn<>& column, double amount) {
  std::array<char, money_text_max_size> text{};
  const char* const end = column.write(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

TEST(MoneyText, FastPathAgreesWithExactPathByteForByte) {
  MoneyColumn<> column;
  for (const double amount : hard_amounts(test::random_cases(2'000'000))) {
    const std::string exact = money_text_exact(amount);
    ASSERT_EQ(money_text(amount), exact) << std::hexfloat << amount;
    ASSERT_EQ(column_text(column, amount), exact) << std::hexfloat << amount;
    // The next double mostly shares the binade that the column now keeps.
    const double next = std::nextafter(amount, 0.0);
    ASSERT_EQ(column_text(column, next), money_text_exact(next)) << std::hexfloat << next;
  }
}

// A column reuses the text above the last group of three only while that
// part is unchanged: runs that cross group boundaries, signs and magnitudes.
TEST(MoneyText, ColumnAgreesWithExactPathAcrossGroupBoundaries) {
  MoneyColumn<> column;
  const double starts[] = {0, 990, 999'990, 999'999'990, -1'010, 1e16 - 50, 1.8e17 - 500};
  const double steps[] = {0.01, 0.37, 1, 7, 1000.5};
  for (const double start : starts) {
    for (const double step : steps) {
      double amount = start;
      for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(column_text(column, amount), money_text_exact(amount)) << std::hexfloat << amount;
        amount += step;
      }
    }
  }
  for (const double amount : {1234.5, 1235.5, -1234.5, 5e20, 1234.5, 1e300, 2234.5, -inf, 2234.5}) {
    ASSERT_EQ(column_text(column, amount), money_text_exact(amount)) << amount;
  }
}

// The amounts at the edges of a column's intervals: each binade's first and
// last bit patterns (the binades where no state holds, 2^50 up and below
// 2^-11, among them), the doubles nearest a whole part ending in .995 (the
// carries into 10, 100, 1000, a new thousands group, a new digit), ties on
// an eighth, and for each its neighbours. Both signs.
std::vector<double> interval_edges() {
  std::vector<double> edges;
  const auto add = [&edges](double amount) {
    for (const double sign : {1.0, -1.0}) {
      double below = sign * amount;
      double above = sign * amount;
      edges.push_back(below);
      for (int i = 0; i < 3; ++i) {
        below = std::nextafter(below, -inf);
        above = std::nextafter(above, inf);
        edges.push_back(below);
        edges.push_back(above);
      }
    }
  };
  for (std::uint64_t biased = 1000; biased <= 1090; ++biased) {
    add(base::bit_cast<double>(biased << 52));
    add(base::bit_cast<double>((biased << 52) | ((std::uint64_t{1} << 52) - 1)));
  }
  for (const double whole :
       {0.0, 9.0, 99.0, 199.0, 999.0, 1'099.0, 1'999.0, 9'999.0, 99'999.0, 999'999.0, 1'000'999.0,
        123'456'999.0, 999'999'999.0, 1e12 - 1, 1e15 - 1, 4'503'599'627'370'495.0}) {
    add(whole + 0.995);
    add(whole + 0.125);
    add(whole + 0.375);
    add(whole + 0.625);
    add(whole + 0.875);
    add(whole + 1);
  }
  return edges;
}

// Every edge written by a column that comes to it from either side, one
// bit pattern at a time, so that each is written both by a refill and by
// a state made for a neighbour, and the fixed text after it.
TEST(MoneyText, ColumnAgreesWithExactTextAcrossEveryIntervalEdge) {
  std::array<char, money_text_max_size + 16> text{};
  for (const double edge : interval_edges()) {
    for (const double toward : {-inf, inf}) {
      MoneyColumn<take_text> column;
      double amount = edge;
      for (int i = 0; i < 4; ++i) {
        amount = std::nextafter(amount, toward);
      }
      for (int i = 0; i < 9; ++i) {
        const char* const end = column.write(text.data(), amount);
        const std::string expected = test::exact_money(amount) + ")\t\tTake: $";
        ASSERT_EQ(std::string(text.data(), static_cast<std::size_t>(end - text.data())), expected)
            << std::hexfloat << amount;
        amount = std::nextafter(amount, -toward);
      }
    }
  }
}

// The text a column writes of an amount it holds, from what it keeps.
std::string held_text(const MoneyColumn<>& column, double amount) {
  std::array<char, money_text_max_size + money_column_overrun_max> text{};
  const char* const end = column.write_held(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

// The cut at a high: a column holds only amounts at most the high, whatever
// the signs, the high on an amount or next to it, and writes each amount it
// holds exactly.
TEST(MoneyText, ColumnHoldsOnlyAmountsAtMostTheHighItKeeps) {
  {
    MoneyColumn<> column;
    EXPECT_EQ(column_text(column, 12.5), "12.50");
    column.keep_at_most(12.0);
    EXPECT_FALSE(column.holds(12.5));
    EXPECT_TRUE(column.holds(12.0));
  }
  for (const double amount : {12.5, 1'234.5, -12.5, -1'234.5, 0.001953125, 999.99}) {
    for (const double high : {amount, std::nextafter(amount, -inf), std::nextafter(amount, inf),
                              -amount, 0.0, -0.0, inf, -inf, nan, 2 * amount, amount / 2}) {
      MoneyColumn<> column;
      std::array<char, money_text_max_size> text{};
      column.write(text.data(), amount);
      column.keep_at_most(high);
      for (int step = -192; step <= 192; ++step) {
        const double near = amount + step * std::fabs(amount) / 64;
        if (column.holds(near)) {
          ASSERT_TRUE(near <= high) << near << " held, high " << high;
          ASSERT_EQ(held_text(column, near), money_text_exact(near)) << near << ", high " << high;
        }
      }
      for (const double near :
           {amount, std::nextafter(amount, -inf), std::nextafter(amount, inf)}) {
        if (column.holds(near)) {
          ASSERT_TRUE(near <= high) << std::hexfloat << near << " held, high " << high;
          ASSERT_EQ(held_text(column, near), money_text_exact(near)) << std::hexfloat << near;
        }
      }
      // What it holds, it still writes exactly.
      EXPECT_EQ(column_text(column, amount), money_text_exact(amount));
    }
  }
}

// The split of a column's cents into the group and the fraction, for every
// value it takes, against plain division: the group, and the entry that the
// fraction picks in endings of every width.
TEST(MoneyText, SplitsEveryCentsValueAsDivisionDoes) {
  for (std::uint64_t cents = 0; cents < 100'000; ++cents) {
    std::uint64_t group = 0;
    std::uint32_t fraction = 0;
    money_detail::split_cents(cents, group, fraction);
    const auto cent = static_cast<std::size_t>(cents % 100);
    ASSERT_EQ(group, cents / 100) << cents;
    ASSERT_EQ(FractionEnding<4>::offset_of_fraction(fraction), FractionEnding<4>::offset(cent));
    ASSERT_EQ(FractionEnding<8>::offset_of_fraction(fraction), FractionEnding<8>::offset(cent));
    ASSERT_EQ(FractionEnding<9>::offset_of_fraction(fraction), FractionEnding<9>::offset(cent));
    ASSERT_EQ(FractionEnding<16>::offset_of_fraction(fraction), FractionEnding<16>::offset(cent))
        << cents;
  }
  std::uint64_t group = 0;
  std::uint32_t fraction = 0;
  money_detail::split_cents(12'345, group, fraction);
  EXPECT_EQ(group, 123U);
  EXPECT_EQ(fraction, 0x73333521U);
  EXPECT_EQ(FractionEnding<8>::offset(1), 8U);
  EXPECT_EQ(FractionEnding<16>::offset(99), 2024U);
}

// Every entry of endings at the widths where the layout changes (8 and 9
// bytes) and at its ends (4 and 16) is whole: none overlaps the next one.
template <std::size_t Width>
void expect_every_entry_whole() {
  static constexpr std::string_view text = "ABCDEFGHIJKLM";
  static constexpr FractionEnding<Width> ending(text.substr(0, Width - 3));
  for (std::size_t cent = 0; cent < 100; ++cent) {
    const std::string expected =
        "." + std::to_string(cent / 10) + std::to_string(cent % 10) + std::string(ending.after);
    ASSERT_EQ(std::string_view(&ending.entries[ending.offset(cent)], Width), expected)
        << Width << " " << cent;
  }
}
TEST(MoneyText, EndingEntriesOfEveryLayoutAreWhole) {
  expect_every_entry_whole<4>();
  expect_every_entry_whole<8>();
  expect_every_entry_whole<9>();
  expect_every_entry_whole<16>();
}

// A held amount twice, with the column's ending and then another: the
// text is the same both times, whatever the digits and the sign.
TEST(MoneyText, ColumnWritesAHeldAmountTwiceWithEachEnding) {
  const struct {
    double amount;
    std::string_view text;
  } cases[] = {
      {12.5, "12.50(+$12.50)\t\tTake: $"},
      {-0.125, "-0.12(+$-0.12)\t\tTake: $"},
      {999.995, "1,000.00(+$1,000.00)\t\tTake: $"},
      {123'456'789.375, "123,456,789.38(+$123,456,789.38)\t\tTake: $"},
      {999'999'999'999'999.875, "999,999,999,999,999.88(+$999,999,999,999,999.88)\t\tTake: $"},
  };
  for (const auto& c : cases) {
    MoneyColumn<gain_text> column;
    std::array<char, 2 * money_text_max_size + 32> text{};
    column.write(text.data(), c.amount);
    ASSERT_TRUE(column.holds(c.amount)) << c.amount;
    const char* const end = column.write_held_twice<take_text>(text.data(), c.amount);
    EXPECT_EQ(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())), c.text)
        << c.amount;
  }
}

// The column's own form for a kept binade, with the fixed text after the
// decimals: each amount is written twice, the second time by that form.
TEST(MoneyText, ColumnWritesTheFixedTextAfterEveryAmount) {
  const auto& ending = gain_text;
  EXPECT_EQ(std::string_view(ending.entries.data(), 6), ".00(+$");
  EXPECT_EQ(std::string_view(&ending.entries[ending.offset(1)], 6), ".01(+$");
  EXPECT_EQ(std::string_view(&ending.entries[ending.offset(99)], 6), ".99(+$");
  const struct {
    double amount;
    std::string_view text;
  } cases[] = {
      {12.5, "12.50(+$"},
      {0.125, "0.12(+$"},  // exact ties go to the even cent
      {0.375, "0.38(+$"},
      {2.675, "2.67(+$"},
      {0.995, "0.99(+$"},
      {999.995, "1,000.00(+$"},  // the cents carry into the whole part
      {9.995, "9.99(+$"},
      {99.995, "100.00(+$"},
      {-0.001, "-0.00(+$"},
      {std::ldexp(1.0, -11), "0.00(+$"},                       // the lowest binade kept
      {999'999'999'999'999.875, "999,999,999,999,999.88(+$"},  // the highest kept
      {1e15, "1,000,000,000,000,000.00(+$"},
      {std::nextafter(std::ldexp(1.0, 52), 0.0), "4,503,599,627,370,495.50(+$"},
      {std::ldexp(1.0, 52), "4,503,599,627,370,496.00(+$"},
      {1e20, "100,000,000,000,000,000,000.00(+$"},
      {nan, "nan(+$"},
      {-inf, "-inf(+$"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(money_text_exact(c.amount) + "(+$", c.text);
    MoneyColumn<gain_text> column;
    for (int pass = 0; pass < 2; ++pass) {
      std::array<char, money_text_max_size + 16> text{};
      const char* const end = column.write(text.data(), c.amount);
      EXPECT_EQ(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())), c.text)
          << c.amount;
    }
  }
}

// How far past the end it returns a write with `Ending` reaches, in a
// buffer of a byte no text holds; held twice if the column holds it.
template <const auto& Ending>
std::size_t overrun_of(double amount, bool held_twice) {
  constexpr char untouched = '\xAA';
  std::array<char, 2 * (money_text_max_size + 16)> text{};
  text.fill(untouched);
  MoneyColumn<Ending> column;
  const char* end = column.write(text.data(), amount);
  if (held_twice && column.holds(amount)) {
    text.fill(untouched);
    end = column.template write_held_twice<Ending>(text.data(), amount);
  }
  std::size_t reached = text.size();
  while (reached > 0 && text[reached - 1] == untouched) {
    --reached;
  }
  return reached - static_cast<std::size_t>(end - text.data());
}

// No write reaches more than money_column_overrun_max bytes past its end,
// held or not, and the widest entry with the shortest text reaches it.
TEST(MoneyText, ColumnWritesNoFurtherPastItsEndThanTheBound) {
  for (const double amount :
       {1.0, -1.0, 0.5, 12.5, -999.5, 1'234.5, 1e14 + 0.5, 0.0, -0.0, 1e16, 1e20, nan, -inf}) {
    for (const bool twice : {false, true}) {
      EXPECT_LE(overrun_of<plain_text>(amount, twice), money_column_overrun_max) << amount;
      EXPECT_LE(overrun_of<gain_text>(amount, twice), money_column_overrun_max) << amount;
      EXPECT_LE(overrun_of<take_text>(amount, twice), money_column_overrun_max) << amount;
      EXPECT_LE(overrun_of<plain_wide_text>(amount, twice), money_column_overrun_max) << amount;
    }
  }
  // write_money_text(1.0) copies the whole prefix after "1.00".
  EXPECT_EQ(overrun_of<plain_text>(1.0, false), money_detail::prefix_capacity - 4);
  EXPECT_EQ(overrun_of<plain_wide_text>(1.0, false), money_column_overrun_max);
}

TEST(MoneyText, ExactPathAgreesWithDecimalExpansion) {
  const std::vector<double> amounts = hard_amounts(test::random_cases(3'000));
  // An even sample of every kind of hard amount; the reference is slow.
  const std::size_t stride = std::max<std::size_t>(1, amounts.size() / test::random_cases(20'000));
  for (std::size_t i = 0; i < amounts.size(); i += stride) {
    const double amount = amounts[i];
    ASSERT_EQ(money_text_exact(amount), test::exact_money(amount)) << std::hexfloat << amount;
  }
}

}  // namespace
}  // namespace sell_ladder::table
