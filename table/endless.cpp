#include "table/endless.hpp"

#include <cmath>
#include <limits>

namespace sell_ladder::table {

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

}  // namespace sell_ladder::table
