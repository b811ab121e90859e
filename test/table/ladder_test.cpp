#include "table/ladder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/system_fake.hpp"
#include "exact_money.hpp"
#include "table/money_text.hpp"
#include "test_support.hpp"

namespace sell_ladder::table {

using console::Output;
namespace {

using test::inf;
using test::nan;

// The rows ShowMeTheMoney writes, through the fake standard output. The
// output is full after 64 MB, so that a ladder that would never end fails
// here instead of running on.
std::string rows(double high, double cost, double step, double shares) {
  console::fake::start({.output_room = 64'000'000});
  console::Output out;
  ShowMeTheMoney(high, cost, step, shares, out);
  EXPECT_TRUE(out.flush()) << "the ladder filled 64 MB";
  return console::fake::output();
}

std::string row(const char* price, const char* gain, const char* take) {
  return std::string("\tSell @ $") + price + "(+$" + gain + ")\t\tTake: $" + take + "\n";
}

TEST(Ladder, AccumulatesThePriceRowByRow) {
  const struct {
    double high, cost, step, shares;
    std::string rows;
  } cases[] = {
      {12, 10, 1, 100,
       row("11.00", "1.00", "100.00") + row("12.00", "2.00", "200.00") +
           row("13.00", "3.00", "300.00")},
      {9, 10, 1, 100, ""},
      {10, 10, 1, 100, row("11.00", "1.00", "100.00")},
      // 0.1 + 0.1 + 0.1 is just above the double nearest 0.3: no fourth row.
      {0.3, 0, 0.1, 10,
       row("0.10", "0.10", "1.00") + row("0.20", "0.20", "2.00") + row("0.30", "0.30", "3.00")},
      {12, 10, nan, 100, row("nan", "nan", "nan")},
      {nan, 10, 1, 100, ""},
      {12, nan, 1, 100, ""},
      {11, 10, 0.5, -2,
       row("10.50", "0.50", "-1.00") + row("11.00", "1.00", "-2.00") +
           row("11.50", "1.50", "-3.00")},
      {12, 10, 1, nan,
       row("11.00", "1.00", "nan") + row("12.00", "2.00", "nan") + row("13.00", "3.00", "nan")},
      {12, 10, 1, inf,
       row("11.00", "1.00", "inf") + row("12.00", "2.00", "inf") + row("13.00", "3.00", "inf")},
      {12, 10, inf, 1, row("inf", "inf", "inf")},
      {5, -inf, inf, 1, row("nan", "nan", "nan")},
      {1e308, 1.7e308, 1e308, 1, ""},
      {1.7e308, 1.7e308, 1e308, 0, row("inf", "inf", "nan")},
      // A high below 1.00 and a price that no column state holds (nan):
      // the price column must not keep a state from the high's cut.
      {0.5, 0, nan, 1, row("nan", "nan", "nan")},
      {0.5, 10, nan, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rows(c.high, c.cost, c.step, c.shares), c.rows)
        << c.high << " " << c.cost << " " << c.step << " " << c.shares;
  }
}

// Row `number` (from 1) of a longer table.
std::string nth_row(double high, double cost, double step, double shares, std::size_t number) {
  std::istringstream lines(rows(high, cost, step, shares));
  std::string line;
  for (std::size_t i = 0; i < number && std::getline(lines, line); ++i) {
  }
  return line + "\n";
}

// Every sum, difference and product is rounded to a double on its own:
// evaluated with more precision (x87's 80-bit registers) or fused into one
// multiply-add, these rows print other cents.
TEST(Ladder, RoundsEachOperationToADouble) {
  const struct {
    double high, cost, step, shares;
    std::size_t number;
    std::string row;
  } cases[] = {
      {1600.66, -6.98, 17.2865, -2, 10, row("165.88", "172.86", "-345.73")},
      {61.05, 49.00, 0.1, 1e15, 1, row("49.10", "0.10", "100,000,000,000,001.42")},
      {61.05, 49.00, 0.1, 1e15, 121, row("61.10", "12.10", "12,100,000,000,000,172.00")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nth_row(c.high, c.cost, c.step, c.shares, c.number), c.row)
        << c.high << " " << c.cost << " " << c.step << " " << c.shares << " row " << c.number;
  }
}

// The rows as the plain loop writes them, every amount by the exact
// decimal expansion of the tests' own (no column, no interval).
std::string exact_rows(double high, double cost, double step, double shares) {
  std::string text;
  for (double price = cost; high >= price;) {
    price = price + step;
    const double gain = price - cost;
    text += row(test::exact_money(price).c_str(), test::exact_money(gain).c_str(),
                test::exact_money(shares * gain).c_str());
  }
  return text;
}

// Ladders at the edges of the columns' intervals and of the cut at the
// high: the high on a price and next to it, prices and takes that cross
// 1,000, a thousands group, zero, 2^52 (where no state holds) and 2^-11,
// ties on eighths, negative prices and highs, and takes of 1e9 to 1e20;
// and the same edges at a cost of 0 and -0, where the gain is the price.
TEST(Ladder, RowsAgreeWithTheExactTextAtEveryEdge) {
  const double two52 = 4'503'599'627'370'496.0;
  const struct {
    double high, cost, step, shares;
  } cases[] = {
      {12, 10, 1, 100},
      {std::nextafter(12.0, 0.0), 10, 1, 100},
      {std::nextafter(12.0, inf), 10, 1, 100},
      {1'003, 990, 0.5, 3.7},
      {999.995, 999.9, 0.005, 1},
      {std::nextafter(999.995, 0.0), 999.9, 0.005, 1},
      {1'000'010, 999'990, 0.25, -3},
      {-990, -1'010, 0.5, 2.5},
      {std::nextafter(-995.0, -inf), -1'010, 0.5, 2.5},
      {-995, -1'010, 0.5, 2.5},
      {5, -5, 0.25, -3},
      {0, -3, 0.5, 1},
      {-0.0, -3, 0.5, 1},
      {20, 0, 0.125, 1},
      {10, 0.0625, 0.125, 3},
      {two52 + 64, two52 - 64, 1, 1},
      {two52 - 2, two52 - 40, 1, -1},
      {0.002, 0, 0.0001220703125, 1},
      {0.0006, 0.0004, 0.00001, 100},
      {110, 100, 1, 1e9},
      {110, 100, 1, 1e15},
      {110, 100, 1, 1e20},
      {1e15 + 2'000, 1e15, 1.5, 1},
      {12, 10, 1, nan},
      {12, 10, 1, -inf},
      {12, 0, 1, 100},
      {std::nextafter(12.0, 0.0), 0, 1, 100},
      {12, -0.0, 1, 100},
      {3'000, 0, 99.995, 1},
      {3'000, -0.0, 99.995, 3.7},
      {2'000'000, 0, 250'000.125, -3},
      {two52 * 2, 0, two52 / 3, 1},
      {0.01, -0.0, 0.0009765625, 1},
      {1e16, 0, 1e15 / 7, 1e20},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rows(c.high, c.cost, c.step, c.shares), exact_rows(c.high, c.cost, c.step, c.shares))
        << std::hexfloat << c.high << " " << c.cost << " " << c.step << " " << c.shares;
  }
}

TEST(Ladder, WritesEveryRowWholeAndInOrderAcrossBlocks) {
  // More rows than one block holds (the peak memory is make bench's).
  const std::string text = rows(99'999, 0, 1, 3.7);
  std::istringstream lines(text);
  std::string line;
  double price = 0;
  std::size_t count = 0;
  while (std::getline(lines, line)) {
    price += 1;
    ++count;
    ASSERT_EQ(line + "\n", row(money_text(price).c_str(), money_text(price).c_str(),
                               money_text(3.7 * price).c_str()));
  }
  EXPECT_EQ(count, 100'000U);
}

// Rows of three amounts of over 400 characters each, many blocks of them:
// the row buffer and the block boundaries at their limits.
TEST(Ladder, WritesRowsOfTheLongestAmountsWhole) {
  constexpr double largest = std::numeric_limits<double>::max();
  const double step = largest / 2048;
  const std::string text = rows(largest, -largest, step, -1);
  std::istringstream lines(text);
  std::string line;
  double price = -largest;
  std::size_t count = 0;
  while (std::getline(lines, line)) {
    price += step;
    const double gain = price - -largest;
    ASSERT_EQ(line + "\n", row(money_text_exact(price).c_str(), money_text_exact(gain).c_str(),
                               money_text_exact(-1 * gain).c_str()));
    ++count;
  }
  EXPECT_GT(text.size(), 3 * Output::block_size);
  EXPECT_GT(count, 4000U);
}

// Rows whose three amounts are all some 400 characters long, 3,001 of them:
// blocks of the widest rows meet the end of the output buffer at many
// points, where a block that took more room than it asked for would write
// past it.
TEST(Ladder, WritesTheWidestRowsUpToTheEndOfTheOutputBuffer) {
  const double high = 1.000000000009e300;
  const double cost = 1e300;
  const double step = 3e285;
  const std::string text = rows(high, cost, step, -1);
  EXPECT_EQ(text, exact_rows(high, cost, step, -1));
  EXPECT_GT(text.size(), 12 * Output::block_size);
}

TEST(Ladder, StopsWhenTheOutputFails) {
  console::fake::start({.output_room = 1'000'000});  // full after a million bytes
  console::Output limited;
  ShowMeTheMoney(1e15, 0, 1, 1, limited);
  EXPECT_EQ(limited.error(), ENOSPC);
  EXPECT_LE(console::fake::output().size(), 1'000'000U);
}

}  // namespace
}  // namespace sell_ladder::table
