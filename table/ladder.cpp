#include "table/ladder.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "table/money_text.hpp"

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

// Copies a fixed text and returns the end of the copy.
char* put(char* out, std::string_view text) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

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

// Why the check is exact. Let c be the cost, h the high, s the step, and p the
// running price, p <- fl(p + s), while h >= p.
//
// Non-finite and non-positive steps are settled by running the first few
// steps: a price that becomes nan ends the table at the next test, and a
// price that does not change is stuck for good, since the next step is the
// same addition again. What is left is a finite c and a finite s > 0, where p
// only grows and the table never ends exactly when p stops growing at or
// below h.
//
// For positive p, fl(p + s) == p needs s <= ulp(p)/2. Let P be the smallest
// power of two with ulp(P) >= 2s (P >= 2^53 s). Below P every ulp is < 2s, so
// every step lifts the price. From below P the sum p + s is less than
// P + s <= P + ulp(P)/2, so the first price at or above P is P itself, whose
// last bit is even: it stays there. A price that starts at or above P stops
// at once, or after one step from an odd last bit onto an even one.
//
// For negative p the gap towards zero only narrows as p rises, so a negative
// price stops at c or, after one tied step, at the next price; zero and small
// positive prices always move. So after three simulated steps either the
// verdict is known or p still moves and is below P, and it rises until it
// stops at exactly P: the table never ends if and only if h >= P.
EndlessCheck check_endless(double rangecalc, double profitfromcost, double increment) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double high = rangecalc;
  const double step = increment;
  const auto endless = [&](double stops_at) {
    if (step <= 0) {
      return EndlessCheck{Endless::step_not_positive, stops_at};
    }
    if (profitfromcost == -inf) {
      return EndlessCheck{Endless::cost_minus_infinity, stops_at};
    }
    if (high == inf) {
      return EndlessCheck{Endless::high_infinite, stops_at};
    }
    return EndlessCheck{Endless::step_too_small, stops_at};
  };

  double price = profitfromcost;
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
  // P = 2^52 times the smallest power of two at or above 2s; past the
  // largest double there is none and the price always ends above the high.
  const double twice = 2 * step;
  if (std::isinf(twice)) {
    return {};
  }
  int exponent = 0;
  const double ulp = std::frexp(twice, &exponent) == 0.5 ? twice : std::ldexp(1.0, exponent);
  const double stop = std::ldexp(ulp, 52);
  if (high >= stop) {
    return endless(stop);
  }
  return {};
}

}  // namespace sell_ladder
