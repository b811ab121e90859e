#include "table/ladder.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "table/money_text.hpp"
#include "table/printed_text.hpp"

// Names: as table/ladder.hpp says.

namespace sell_ladder::table {
namespace {

namespace row = printed::row;

constexpr std::string_view sell_text = row::price;
// Each amount's decimals go out together with the fixed text after them;
// the take's is the row's end and the next row's sell text, which the end
// of the table takes back.
constexpr auto row_end_and_sell_text = [] {
  std::array<char, row::end.size() + row::price.size()> text{};
  std::copy(row::price.begin(), row::price.end(),
            std::copy(row::end.begin(), row::end.end(), text.begin()));
  return text;
}();
constexpr FractionEnding<8> price_ending(row::gain);
constexpr FractionEnding<16> gain_ending(row::take);
constexpr FractionEnding<16> take_ending(std::string_view(row_end_and_sell_text.data(),
                                                          row_end_and_sell_text.size()));

// The longest row: three amounts and the fixed texts after them, and the
// padding that the last ending may write past it.
constexpr std::size_t row_max_size = price_ending.after.size() + gain_ending.after.size() +
                                     take_ending.after.size() + 3 * money_text_max_size +
                                     money_column_overrun_max;
// Rows written between two checks of the output: the room they need is a
// small part of a block, so that blocks go out nearly full.
constexpr std::size_t block_rows = 32;
static_assert(sell_text.size() + block_rows * row_max_size <= console::Output::block_size / 4);

using money_detail::put;

// The rows of ShowMeTheMoney. With gain_is_price the cost is 0 or -0, and
// a price the price column holds less either is that price, bit for bit
// (no column holds zero, nan or inf): the price column writes the gain's
// text too.
template <bool gain_is_price>
void write_rows(double rangecalc, double profitfromcost, double increment, double shares,
                console::Output& out) {
  const double staticcost = profitfromcost;
  MoneyColumn<price_ending> prices;
  MoneyColumn<gain_ending> gains;
  MoneyColumn<take_ending> takes;
  // A price the price column holds is at most the high: the loop's test
  // can wait for a price it does not hold.
  prices.keep_at_most(rangecalc);
  if (!(rangecalc >= profitfromcost)) {
    return;
  }
  // One row; false once it was the last.
  char* row = nullptr;
  const auto next_row = [&]() {
    profitfromcost = profitfromcost + increment;
    const double profit = profitfromcost - staticcost;
    const double selltake = shares * profit;
    if (prices.holds(profitfromcost)) [[likely]] {
      // Held, so at most the high: the next row comes.
      if constexpr (gain_is_price) {
        row = prices.write_held_twice<gain_ending>(row, profitfromcost);
      } else {
        row = prices.write_held(row, profitfromcost);
        row = gains.write(row, profit);
      }
      row = takes.write(row, selltake);
      return true;
    }
    row = prices.write(row, profitfromcost);
    row = gains.write(row, profit);
    row = takes.write(row, selltake);
    if (!(rangecalc >= profitfromcost)) {
      return false;
    }
    prices.keep_at_most(rangecalc);
    return true;
  };
  // Blocks of rows; the room, the commit and the check of the output once
  // a block. Each row ends with the next one's sell text, which the row
  // after it then does not write, and the last one's is not committed.
  while (!out.failed()) {
    row = put(out.room(sell_text.size() + block_rows * row_max_size), sell_text);
    for (std::size_t left = block_rows; left > 0; --left) {
      if (!next_row()) {
        out.commit(row - sell_text.size());
        return;
      }
    }
    out.commit(row - sell_text.size());
  }
}

}  // namespace

void ShowMeTheMoney(double rangecalc, double profitfromcost, double increment, double shares,
                    console::Output& out) {
  if (profitfromcost == 0) {
    write_rows<true>(rangecalc, profitfromcost, increment, shares, out);
  } else {
    write_rows<false>(rangecalc, profitfromcost, increment, shares, out);
  }
}

}  // namespace sell_ladder::table
