#include "table/ladder.hpp"

#include <cstring>
#include <string_view>

#include "table/money_text.hpp"

// Names: as table/ladder.hpp says.

namespace sell_ladder::table {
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
                    console::Output& out) {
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

}  // namespace sell_ladder::table
