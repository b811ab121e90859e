#pragma once

#include <cstddef>
#include <limits>

namespace sell_ladder::test {

// How many cases a randomized test runs: `normal` in the suite, a hundred
// times as many when the long runs are switched on at configure time.
constexpr std::size_t random_cases(std::size_t normal) {
  return SELL_LADDER_LONG_TESTS ? normal * 100 : normal;
}

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = std::numeric_limits<double>::quiet_NaN();

}  // namespace sell_ladder::test
