#pragma once

#include "console/output.hpp"

namespace sell_ladder::table {

// Names: ShowMeTheMoney and its values keep the names its rows are known
// by. rangecalc is the projected high, profitfromcost the running sell
// price (it starts at the cost per share, kept as staticcost), increment the
// step, shares the shares held, profit the gain per share and selltake the
// row's total gain. Elsewhere they are high, cost, step and price.
//
// Writes the sell rows: starting at the cost `profitfromcost`, while the
// projected high `rangecalc` is at least the running price, raises the price
// by `increment` (accumulated, one addition a row) and writes one row
//   "\tSell @ $<price>(+$<price - cost>)\t\tTake: $<shares * gain>\n"
// with every amount as money text. Stops early if `out` fails.
//   (12, 10, 1, 100) -> rows at 11.00, 12.00 and 13.00
//   (9, 10, 1, 100) -> no rows
// table/endless.hpp tells beforehand whether it would never end.
void ShowMeTheMoney(double rangecalc, double profitfromcost, double increment, double shares,
                    console::Output& out);

}  // namespace sell_ladder::table
