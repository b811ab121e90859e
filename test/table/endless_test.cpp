#include "table/endless.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "test_support.hpp"

namespace sell_ladder::table {
namespace {

using test::inf;
using test::nan;

// The loop of ShowMeTheMoney itself: whether it ends within `limit` rows,
// never ends (the price stopped changing, so each pass is the same), or is
// still going (no verdict).
struct LoopRun {
  std::optional<bool> endless;
  double stopped_at = 0;
};

LoopRun brute_force(double high, double cost, double step, int limit = 20'000) {
  double price = cost;
  for (int i = 0; i < limit; ++i) {
    if (!(high >= price)) {
      return {false};
    }
    const double next = price + step;
    if (next == price) {
      return {true, price};
    }
    price = next;
  }
  return {};
}

TEST(EndlessCheck, NamesTheCause) {
  const struct {
    double high, cost, step;
    Endless reason;
    double stops_at;
  } cases[] = {
      {12, 10, 1, Endless::no, 0},
      {10, 10, 0, Endless::step_not_positive, 10},
      {10, 10, -0.0, Endless::step_not_positive, 10},
      {10, 10, -1, Endless::step_not_positive, 7},  // where the check's three steps left it
      {10, 10, -inf, Endless::step_not_positive, -inf},
      {9, 10, 0, Endless::no, 0},  // no rows at all
      {inf, 10, 1, Endless::high_infinite, 13},
      {inf, inf, 1, Endless::high_infinite, inf},
      {inf, 10, inf, Endless::high_infinite, inf},
      {inf, inf, -inf, Endless::no, 0},  // inf - inf is nan: one row
      {10, -inf, 1, Endless::cost_minus_infinity, -inf},
      {10, -inf, inf, Endless::no, 0},  // -inf + inf is nan: one row
      {10, 10, nan, Endless::no, 0},
      {nan, 10, 0, Endless::no, 0},
      {10, nan, 0, Endless::no, 0},
      {1e300, 0, 1, Endless::step_too_small, 9007199254740992.0},
      {9007199254740992.0, 0, 1, Endless::step_too_small, 9007199254740992.0},
      {9007199254740991.0, 0, 1, Endless::no, 0},
      // Held in wider registers, these prices would seem to move on for ever.
      {9007199254740992.0, 9007199254740992.0, 1, Endless::step_too_small, 9007199254740992.0},
      {9007199254740992.0, 9007199254740992.0, 0.5, Endless::step_too_small, 9007199254740992.0},
      {9007199254740992.0, 9007199254740990.0, 1, Endless::step_too_small, 9007199254740992.0},
      {1e7, 0, 1, Endless::no, 0},
      {1e300, 1e300, 1, Endless::step_too_small, 1e300},
      {1e308, 0, 1e300, Endless::no, 0},
      {1.7e308, 0, 1e300, Endless::no, 0},
      {std::numeric_limits<double>::max(), 0, 1e300, Endless::no, 0},
      // A step above half the largest double: twice it is inf, and the
      // price overflows to inf above the high, at the fourth row.
      {1.79e308, -1.7e308, 9e307, Endless::no, 0},
  };
  for (const auto& c : cases) {
    const EndlessCheck check = check_endless(c.high, c.cost, c.step);
    EXPECT_EQ(check.reason, c.reason) << c.high << " " << c.cost << " " << c.step;
    EXPECT_EQ(check.stops_at, c.stops_at) << c.high << " " << c.cost << " " << c.step;
  }
}

// Near the edges of binades the check must agree with running the loop: the
// cost a little below (or at, or above) a power of two, steps of the spacing
// there and of halves, quarters and odd fractions of it, highs on both sides.
TEST(EndlessCheck, AgreesWithTheLoopNearBinadeEdges) {
  std::vector<double> edges;
  for (const int e : {-1021, -1000, -60, -1, 0, 1, 10, 52, 53, 54, 60, 100, 1000, 1023}) {
    edges.push_back(std::ldexp(1.0, e));
    edges.push_back(-std::ldexp(1.0, e));
  }
  edges.push_back(0.0);
  edges.push_back(std::numeric_limits<double>::denorm_min() * 12345);
  std::size_t decided = 0;
  for (const double edge : edges) {
    const double spacing = std::max(std::nextafter(std::fabs(edge), inf) - std::fabs(edge),
                                    std::numeric_limits<double>::denorm_min());
    for (const double fraction : {4.0, 2.0, 1.5, 1.0, 0.75, 0.5, 0.375, 0.25, 0.125}) {
      const double step = spacing * fraction;
      if (step == 0) {
        continue;
      }
      for (const int start : {-2000, -1001, -3, -1, 0, 1, 2}) {
        const double cost = edge + start * step;
        for (const int above : {-5, -1, 0, 1, 2, 5, 1000, 3000}) {
          double high = cost;
          for (int i = 0; i < std::abs(above) + std::abs(start); ++i) {
            high = above < 0 ? std::nextafter(high, -inf) : std::nextafter(high, inf);
          }
          for (const double h : {high, edge + above * step, edge + above * spacing}) {
            const LoopRun run = brute_force(h, cost, step);
            if (!run.endless) {
              continue;
            }
            ++decided;
            const EndlessCheck check = check_endless(h, cost, step);
            ASSERT_EQ(check.reason != Endless::no, *run.endless)
                << std::hexfloat << "high " << h << " cost " << cost << " step " << step;
            if (*run.endless && check.reason == Endless::step_too_small) {
              ASSERT_EQ(check.stops_at, run.stopped_at)
                  << std::hexfloat << "high " << h << " cost " << cost << " step " << step;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(decided, 1000U);  // the grid really exercises the loop
}

TEST(EndlessCheck, AgreesWithTheLoopAroundInfinities) {
  const double values[] = {-inf, -1e308, -1, -0.0, 0.0, 1, 1e308, inf, nan};
  for (const double high : values) {
    for (const double cost : values) {
      for (const double step : values) {
        const LoopRun run = brute_force(high, cost, step, 10);
        const EndlessCheck check = check_endless(high, cost, step);
        if (run.endless) {
          EXPECT_EQ(check.reason != Endless::no, *run.endless)
              << high << " " << cost << " " << step;
        } else {
          // Still going after ten rows: a finite price walking away from the
          // high or towards infinity, which the check must call endless.
          EXPECT_NE(check.reason, Endless::no) << high << " " << cost << " " << step;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sell_ladder::table
