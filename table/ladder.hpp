#pragma once

#include "console/output.hpp"

namespace sell_ladder {

// Writes the sell rows: starting at the cost `profitfromcost`, while the
// projected high `rangecalc` is at least the running price, raises the price
// by `increment` (accumulated, one addition a row) and writes one row
//   "\tSell @ $<price>(+$<price - cost>)\t\tTake: $<shares * gain>\n"
// with every amount as money text. Stops early if `out` fails.
//   (12, 10, 1, 100) -> rows at 11.00, 12.00 and 13.00
//   (9, 10, 1, 100) -> no rows
void ShowMeTheMoney(double rangecalc, double profitfromcost, double increment, double shares,
                    Output& out = standard_output());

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

}  // namespace sell_ladder
