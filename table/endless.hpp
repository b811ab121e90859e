#pragma once

namespace sell_ladder::table {

// Why a ladder would never end, if it would not.
enum class Endless {
  no,
  step_not_positive,    // a step of zero or less: the price never rises
  high_infinite,        // no price can rise above a projected high of inf
  cost_minus_infinity,  // a finite step never lifts a price of -inf
  step_too_small,       // the step stops lifting the price at `stops_at`
};

struct EndlessCheck {
  Endless reason = Endless::no;
  double stops_at = 0;  // the price where it stops rising, for step_too_small
};

// Tells, exactly and without running the table, whether ShowMeTheMoney with
// this projected high, cost and step would write rows forever, and why.
//   (12, 10, 1) -> no      (10, 10, 0) -> step_not_positive
//   (1e300, 0, 1) -> step_too_small, stops_at 2^53     (1e7, 0, 1) -> no
EndlessCheck check_endless(double high, double cost, double step);

}  // namespace sell_ladder::table
