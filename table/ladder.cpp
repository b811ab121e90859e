#include "table/ladder.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "base/precondition.hpp"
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
constexpr FractionEnding<16> price_ending(row::gain);
constexpr FractionEnding<16> gain_ending(row::take);
constexpr FractionEnding<16> take_ending(std::string_view(row_end_and_sell_text.data(),
                                                          row_end_and_sell_text.size()));

// The longest row: three amounts and the fixed texts after them, and the
// padding that the last ending may write past it.
constexpr std::size_t row_max_size = price_ending.after.size() + gain_ending.after.size() +
                                     take_ending.after.size() + 3 * money_text_max_size +
                                     money_column_overrun_max;
using money_detail::put;

// Set by the build: whether a block of rows is called through a pointer.
constexpr bool block_per_call = SELL_LADDER_BLOCK_PER_CALL;

// Rows written between two checks of the output: the room they need is a
// small part of a block, so that blocks go out nearly full. A block that
// is a call of its own is shorter: V8 moves it to optimized code only
// between calls, and in the page the ladder then reaches that code sooner.
constexpr std::size_t block_rows = block_per_call ? 32 : 48;
static_assert(sell_text.size() + block_rows * row_max_size <= console::Output::block_size / 4);

// The ladder as it runs: the values of ShowMeTheMoney, a column for each
// amount, and whether the last row is written.
struct Rows {
  double rangecalc;
  double profitfromcost;  // the last written row's price, the cost before the first
  double increment;
  double shares;
  double staticcost;
  MoneyColumn<price_ending> prices{};
  MoneyColumn<gain_ending> gains{};
  MoneyColumn<take_ending> takes{};
  bool ended = false;
};

// Writes `amount` in `column` from its copy `held` where that holds it,
// else by the column itself, and copies it out again. Inlined always, so
// that `held` stays in registers.
template <typename Column>
[[gnu::always_inline]] inline char* write_amount(Column& column, typename Column::Held& held,
                                                 char* out, double amount) {
  if (held.holds(amount)) [[likely]] {
    return held.write(out, amount);
  }
  out = column.write(out, amount);
  held = column.held();
  return out;
}

// Writes up to block_rows rows of `rows` at `row`, each followed by the
// next one's sell text, and returns their end; sets rows.ended after the
// last. With gain_is_price the cost is 0 or -0, and a price the price
// column holds less either is that price, bit for bit (no column holds
// zero, nan or inf): the price column writes the gain's text too.
template <bool gain_is_price>
char* write_block(Rows& rows, char* row) {
  base::expects(!rows.ended);
  // The loop's values and the price's and the take's held state as
  // locals, which stay in registers: the same read through `rows` would
  // be read again after each store of a row's bytes, which may alias it.
  // With a gain column of its own, the gain and the take are written
  // through their columns: three columns' copies do not fit in the
  // registers, and the spills cost more instructions than they save.
  double profitfromcost = rows.profitfromcost;
  const double increment = rows.increment;
  const double staticcost = rows.staticcost;
  const double shares = rows.shares;
  const double rangecalc = rows.rangecalc;
  auto prices = rows.prices.held();
  auto takes = rows.takes.held();
  for (std::size_t left = block_rows; left > 0; --left) {
    profitfromcost = profitfromcost + increment;
    const double profit = profitfromcost - staticcost;
    const double selltake = shares * profit;
    if (prices.holds(profitfromcost)) [[likely]] {
      // Held, so at most the high: the next row comes.
      if constexpr (gain_is_price) {
        // The profit is the price here, and so is its product.
        row = prices.write_twice<gain_ending>(row, profitfromcost);
        row = write_amount(rows.takes, takes, row, shares * profitfromcost);
      } else {
        row = prices.write(row, profitfromcost);
        row = rows.gains.write(row, profit);
        row = rows.takes.write(row, selltake);
      }
      continue;
    }
    row = rows.prices.write(row, profitfromcost);
    row = rows.gains.write(row, profit);
    row = rows.takes.write(row, selltake);
    takes = rows.takes.held();
    if (!(rangecalc >= profitfromcost)) {
      rows.ended = true;
      break;
    }
    rows.prices.keep_at_most(rangecalc);
    prices = rows.prices.held();
  }
  rows.profitfromcost = profitfromcost;
  return row;
}

// Writes the ladder of `rows` to `out` a block at a time, each block by
// write_rows_of_block (a write_block): the room, the commit and the check
// of the output once a block. Each row ends with the next one's sell text,
// which the row after it then does not write, and the last one's is not
// committed.
template <typename WriteRowsOfBlock>
void write_blocks(Rows& rows, console::Output& out, WriteRowsOfBlock write_rows_of_block) {
  while (!out.failed()) {
    char* row = put(out.room(sell_text.size() + block_rows * row_max_size), sell_text);
    row = write_rows_of_block(rows, row);
    out.commit(row - sell_text.size());
    if (rows.ended) {
      return;
    }
  }
}

}  // namespace

void ShowMeTheMoney(double rangecalc, double profitfromcost, double increment, double shares,
                    console::Output& out) {
  Rows rows{.rangecalc = rangecalc,
            .profitfromcost = profitfromcost,
            .increment = increment,
            .shares = shares,
            .staticcost = profitfromcost};
  // A price the price column holds is at most the high: the loop's test
  // can wait for a price it does not hold.
  rows.prices.keep_at_most(rangecalc);
  if (!(rangecalc >= profitfromcost)) {
    return;
  }
  // Under WebAssembly a block of rows is a call of its own, through a
  // pointer. V8 runs WebAssembly first at its baseline tier and moves a
  // function to optimized code only between its calls: one call for the
  // whole ladder would run baseline code to its end. The pointer keeps the
  // optimizers from folding the block back into its one caller. A native
  // program calls the block directly, so that it is inlined there.
  if constexpr (block_per_call) {
    write_blocks(rows, out, profitfromcost == 0 ? &write_block<true> : &write_block<false>);
  } else if (profitfromcost == 0) {
    write_blocks(rows, out, [](Rows& ladder, char* row) { return write_block<true>(ladder, row); });
  } else {
    write_blocks(rows, out,
                 [](Rows& ladder, char* row) { return write_block<false>(ladder, row); });
  }
}

}  // namespace sell_ladder::table
