#include "table/ladder.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "table/money_text.hpp"

// Names: ShowMeTheMoney keeps the names its rows are known by. rangecalc is
// the projected high; profitfromcost is the running sell price, which starts
// at the cost per share (kept as staticcost); increment is the price step;
// profit the gain per share and selltake the row's total gain. Elsewhere
// here they are high, cost, step and price.

namespace sell_ladder {
namespace {

constexpr std::string_view sell_text = "\tSell @ $";
// Each amount's decimals go out together with the fixed text after them.
constexpr FractionEnding<8> price_ending("(+$");
constexpr FractionEnding<16> gain_ending(")\t\tTake: $");
constexpr FractionEnding<4> take_ending("\n");

// The longest row: the fixed texts, three amounts and the line feed, and the
// padding that the last ending may write past it.
constexpr std::size_t row_max_size = sell_text.size() + price_ending.after.size() +
                                     gain_ending.after.size() + take_ending.after.size() +
                                     3 * money_text_max_size + 16;

using money_detail::put;

}  // namespace

void ShowMeTheMoney(double rangecalc, double profitfromcost, double increment, double shares,
                    Output& out) {
  const double staticcost = profitfromcost;
  MoneyColumn prices;
  MoneyColumn gains;
  MoneyColumn takes;
  while (rangecalc >= profitfromcost && !out.failed()) {
    profitfromcost = profitfromcost + increment;
    const double profit = profitfromcost - staticcost;
    const double selltake = shares * profit;
    char* row = out.room(row_max_size);
    row = put(row, sell_text);
    row = prices.write(row, profitfromcost, price_ending);
    row = gains.write(row, profit, gain_ending);
    row = takes.write(row, selltake, take_ending);
    out.commit(row);
  }
}

// Why the check is exact. The running price starts at cost and goes
// price <- fl(price + step) while high >= price.
//
// Non-finite and non-positive steps are settled by running the first few
// steps: a price that becomes nan ends the table at the next test, and a
// price that does not change is stuck for good, since the next step is the
// same addition again. What is left is a finite cost and a finite step > 0,
// where price only grows and the table never ends exactly when price stops
// growing at or below high.
//
// For a positive price, fl(price + step) == price needs step <= ulp(price)/2.
// Let plateau be the smallest power of two with ulp(plateau) >= 2 step
// (plateau >= 2^53 step). Below plateau every ulp is < 2 step, so every step
// lifts the price. From below plateau the sum price + step is less than
// plateau + step <= plateau + ulp(plateau)/2, so the first price at or above
// plateau is plateau itself, whose last bit is even: it stays there. A price
// that starts at or above plateau stops at once, or after one step from an
// odd last bit onto an even one.
//
// For a negative price the gap towards zero only narrows as the price
// rises, so a negative price stops at cost or, after one tied step, at the
// next price; zero and small positive prices always move. So after three
// simulated steps either the verdict is known or price still moves and is
// below plateau, and it rises until it stops at exactly plateau: the table
// never ends if and only if high >= plateau.
EndlessCheck check_endless(double high, double cost, double step) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const auto endless = [&](double stops_at) {
    if (step <= 0) {
      return EndlessCheck{Endless::step_not_positive, stops_at};
    }
    if (cost == -inf) {
      return EndlessCheck{Endless::cost_minus_infinity, stops_at};
    }
    if (high == inf) {
      return EndlessCheck{Endless::high_infinite, stops_at};
    }
    return EndlessCheck{Endless::step_too_small, stops_at};
  };

  double price = cost;
  for (int i = 0; i < 3; ++i) {
    if (!(high >= price)) {
      return {};
    }
    const double next = price + step;
    if (std::isnan(next)) {
      return {};
    }
    if (next == price) {
      return endless(price);
    }
    price = next;
  }
  if (!(high >= price)) {
    return {};
  }
  // Now the cost and the step are finite and the price moved at every step:
  // it never rises above an infinite high, and a step of zero or less never
  // lifts it at all.
  if (step <= 0 || high == inf) {
    return endless(price);
  }
  // plateau = 2^52 times the smallest power of two at or above 2 step; past
  // the largest double there is none and the price always ends above high.
  const double twice = 2 * step;
  if (std::isinf(twice)) {
    return {};
  }
  int exponent = 0;
  const double ulp = std::frexp(twice, &exponent) == 0.5 ? twice : std::ldexp(1.0, exponent);
  const double plateau = std::ldexp(ulp, 52);
  if (high >= plateau) {
    return endless(plateau);
  }
  return {};
}

}  // namespace sell_ladder
