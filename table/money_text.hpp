#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "base/std_fallback.hpp"

namespace sell_ladder::table {

// Digits in the whole part of the largest finite double (about 1.8e308).
inline constexpr std::size_t money_whole_digits_max =
    std::numeric_limits<double>::max_exponent10 + 1;

// Length of the longest money text: a sign, those digits with a comma between
// each group of three, the point and two decimals (415 characters).
inline constexpr std::size_t money_text_max_size =
    1 + money_whole_digits_max + (money_whole_digits_max - 1) / 3 + 3;

// Money text of an amount: the multiple of 0.01 nearest the double's exact
// value, exact ties to the even cent; "-" before every negative amount,
// negative zero included; every digit of the whole part, commas between groups
// of three; "nan" for any not-a-number, "inf" and "-inf" for the infinities.
//   money_text(0.125) -> "0.12"      money_text(999.995) -> "1,000.00"
//   money_text(-0.001) -> "-0.00"    money_text(1e23) -> "99,999,999,999,999,991,611,392.00"
std::string money_text(double amount);

// Writes money_text(amount) at `out`, which must have room for
// money_text_max_size characters, and returns the end of what it wrote; it
// may write up to money_column_overrun_max bytes past that end, within the
// room (as MoneyColumn::write).
//   write_money_text(out, 12.0) writes "12.00"
// NOLINTNEXTLINE(bugprone-exception-escape): as MoneyColumn::write
inline char* write_money_text(char* out, double amount) noexcept;

// The same text made by way of an exact decimal conversion: slower, but with
// no limit on magnitude. write_money_text uses it above about 1.8e17 and for
// nan and inf; tests hold the fast path to it.
//   money_text_exact(1e20) -> "100,000,000,000,000,000,000.00"
std::string money_text_exact(double amount);

// Writes money_text_exact(amount) at `out` (room as for write_money_text),
// and nothing past the end it returns.
char* write_money_text_exact(char* out, double amount) noexcept;

// The widest entry of a FractionEnding.
inline constexpr std::size_t fraction_ending_width_max = 16;

// The point and two decimals of every cent value 0 to 99, each followed by
// the same fixed text and padded to `Width` bytes (at most 16), so that the
// end of an amount and the text after it go out in one copy of `Width`
// bytes. The entry of cent c starts at stride() * floor(c * 2^slot_bits() / 100),
// which the top bits of the fraction c / 100 give with no division.
//   FractionEnding<8>("(+$") holds ".00(+$", ".01(+$", ... ".99(+$"
//   FractionEnding<8>::offset(1) -> 8, FractionEnding<16>::offset(99) -> 2024
template <std::size_t Width>
struct FractionEnding {
  static_assert(Width >= 4 && Width <= fraction_ending_width_max);
  // Entries up to 8 bytes wide at 7 bits, 128 slots of their own width;
  // wider ones at 8 bits, 256 slots of 8 bytes. Cents one apart are at
  // least one, or two, slots apart, so that no entry overlaps the next.
  static constexpr unsigned slot_bits() noexcept { return Width <= 8 ? 7 : 8; }
  static constexpr std::size_t stride() noexcept { return Width <= 8 ? Width : 8; }
  static constexpr std::size_t offset(std::size_t cent) noexcept {
    return stride() * ((cent << slot_bits()) / 100);
  }
  // The same offset from the fraction c / 100 in 32 bits, above it by less
  // than 2^-20, as money_detail::split_cents gives it.
  static constexpr std::size_t offset_of_fraction(std::uint32_t fraction) noexcept {
    return stride() * (fraction >> (32 - slot_bits()));
  }
  static constexpr std::size_t width() noexcept { return Width; }
  explicit consteval FractionEnding(std::string_view text) : after(text), size(3 + text.size()) {
    if (size > Width) {
      throw "the fixed text does not fit the entry";  // a compile-time error
    }
    for (std::size_t i = 0; i < 100; ++i) {
      const std::size_t at = offset(i);
      entries[at] = '.';
      entries[at + 1] = static_cast<char>('0' + i / 10);
      entries[at + 2] = static_cast<char>('0' + i % 10);
      std::copy(text.begin(), text.end(), entries.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }
  }
  std::array<char, (stride() << slot_bits()) + Width - stride()> entries{};
  std::string_view after;  // the fixed text, also written after nan and inf
  std::size_t size = 0;    // bytes kept of each entry: 3 + after.size()
};

namespace money_detail {

// ",000" ",001" ... ",999": a comma and three digits, a group in four bytes;
// then three more, so that four bytes can be read from the last group's
// last digit.
inline constexpr std::array<char, 4003> comma_groups = [] {
  std::array<char, 4003> groups{};
  for (std::size_t i = 0; i < 1000; ++i) {
    groups[4 * i] = ',';
    groups[4 * i + 1] = static_cast<char>('0' + i / 100);
    groups[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
    groups[4 * i + 3] = static_cast<char>('0' + i % 10);
  }
  return groups;
}();

// The whole parts a column state holds are below this: its prefix, the
// sign and the whole part above the last group, then fits in 16 bytes.
inline constexpr std::uint64_t held_whole_limit = 1'000'000'000'000'000;  // 10^15
// Room for that prefix: the sign, the digits above the last group of a
// whole part below held_whole_limit, and their commas.
inline constexpr std::size_t prefix_capacity = [] {
  std::size_t digits = 0;
  for (std::uint64_t whole = held_whole_limit - 1; whole > 0; whole /= 10) {
    ++digits;
  }
  const std::size_t above_last_group = digits - 3;
  return 1 + above_last_group + (above_last_group - 1) / 3;
}();
static_assert(prefix_capacity == 16, "the prefix is copied as 16 bytes at once");

// What a column keeps of the amounts it holds: the interval of their bit
// patterns and, for it, what their text shares and the cents' scale.
struct ColumnState {
  // The interval: the bit patterns lo to lo + span. Every one of them has
  // the sign and the exponent of lo, and the same cent_shift.
  std::uint64_t lo;
  std::uint64_t span;
  // For lo, whose 53-bit mantissa is m, the amount is m * 2^-(cent_shift +
  // 2): its cents are 100 * m in units of 2^-(cent_shift + 2), which is
  // 25 * m in units of 2^-cent_shift (below 2^58), and cent_shift is at
  // least 1. Kept is that, with the rounding rule's addend for cent_shift,
  // less the cents of the interval's first whole part B (0 under 1000) in
  // those units: what round_kept turns into the cents above B, which are
  // below 100,000, so that they are 100 * group + cents, group below 1000.
  // Kept is never below 0, as no double lies half a cent below a whole
  // number: 100 * B - 1/2 cents is an odd number of half cents, not
  // divisible by 25, so no dyadic amount, and the rounding's addend, just
  // under half a unit, leaves every amount at or above B above B's cents.
  std::uint64_t kept_lo;
  unsigned cent_shift;
  // The group's text: four bytes from groups + 4 * group, in comma_groups,
  // of which group_size go out (",ddd", or the last 3, 2 or 1 digits under
  // 1000).
  const char* groups;
  std::size_t group_size;
  // The sign and the whole part above the last group, of which
  // prefix_size bytes count.
  std::size_t prefix_size;
  std::array<char, prefix_capacity> prefix;
};

// The state of the binade of 1.0 (the amounts 1.00 to 2.00), in which every
// column starts: any state serves until an amount refills it. Made at
// compile time by the refill's own computation (money_text.cpp).
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers): constinit where defined
extern const ColumnState initial_state;

// Makes `state` anew for the amount whose bits are state.lo + offset, outside
// its interval, and gives its offset from the new lo; where no state holds
// it (from 10^15 up, below 2^-11, zero, nan and inf), leaves the state and
// gives `offset` back.
std::uint64_t refill(ColumnState& state, std::uint64_t offset) noexcept;

// Cuts the interval of `state` to the amounts that are at most `high`.
void keep_at_most(ColumnState& state, double high) noexcept;

// The plain ending: the point and two decimals only.
inline constexpr FractionEnding<4> plain_ending("");

// The general path, for an amount that no column state holds: writes its
// sign and whole part and gives its cents (0 to 99); or, where the cents do
// not fit in 64 bits (nan, inf, and from about 1.8e17 up), writes the exact
// text in full and gives 100. Returns the end of what it wrote. The amount
// comes as its bits.
char* write_unheld_whole(char* out, std::uint64_t bits, std::size_t& cent) noexcept;

// The rest of the general path: the entry of those cents, or after a text
// in full the fixed text alone. Returns the end as MoneyColumn::write does.
template <const auto& Ending>
char* write_unheld(char* out, std::uint64_t bits) noexcept;

}  // namespace money_detail

// The most bytes a column (and write_money_text) writes past the end it
// returns: the prefix's 16 bytes after an amount of one digit and the
// shortest ending, or a 16-byte entry whose ending is the point and two
// decimals alone.
inline constexpr std::size_t money_column_overrun_max =
    std::max(money_detail::prefix_capacity - (1 + 3), fraction_ending_width_max - 3);

// Writes money text like write_money_text, then the fixed text of `Ending`
// (a FractionEnding of static storage), for a column of amounts that change
// a little at a time. Each amount it writes:
//   1. Its bits less the interval's first: held when that is at most the
//      span (one unsigned compare).
//   2. If held: its cents from the offset, one multiply by 25 and the
//      rounding rule (money_detail::round_kept), above the interval's first
//      whole part.
//   3. Those cents split into the group of three digits and the cents' entry
//      (money_detail::split_cents): one multiply.
//   4. Three copies: the state's prefix (the sign and the whole part above
//      the last group), the group, and the cents' entry with Ending's text.
//   5. If not held: a refill out of line makes the state anew, with exact
//      integer arithmetic, for that amount's thousands group or its digit
//      count under 1000, in its binade; then 2 to 4.
//   6. If no state holds it (money_detail::refill says which): the general
//      path writes it.
//   MoneyColumn<> column; column.write(out, 1234.5) writes "1,234.50", then
//   column.write(out, 1235.5) writes "1,235.50" from the same state
//   MoneyColumn<price_ending> with FractionEnding<8>("(+$"): write(out, 12.5)
//   writes "12.50(+$"
// `out` needs room for money_text_max_size bytes and Ending's fixed text;
// within that room it may write up to money_column_overrun_max bytes past
// the end it returns.
template <const auto& Ending = money_detail::plain_ending>
class MoneyColumn {
 public:
  // A column in money_detail::initial_state.
  MoneyColumn() noexcept : state_(money_detail::initial_state), text_size_(text_size_of(state_)) {}

  inline char* write(char* out, double amount) noexcept;  // NOLINT(bugprone-exception-escape)

  // What writing a held amount reads of the state (steps 1 to 4), copied
  // out as values: a loop keeps them in registers, where the column's own
  // state would be read again after every byte the loop stores, as a char
  // store may alias it. A copy writes what it holds as the column did when
  // it was made; once the column refills or is cut, the copy may miss
  // amounts the column now holds, and a new one holds them.
  //   column.held().write(out, 12.5) writes what column.write_held(out, 12.5) does
  class Held {
   public:
    [[nodiscard]] bool holds(double amount) const noexcept {
      return base::bit_cast<std::uint64_t>(amount) - lo_ <= span_;
    }
    char* write(char* out, double amount) const noexcept;
    template <const auto& Second>
    char* write_twice(char* out, double amount) const noexcept;

   private:
    friend class MoneyColumn;
    Held(const money_detail::ColumnState& state, std::size_t text_size) noexcept;
    // What changes within the interval in the text of the amount at
    // `offset` (at most the span): its group's four bytes, and its cents'
    // fraction as money_detail::split_cents gives it.
    struct Parts {
      std::uint32_t group;
      std::uint32_t fraction;
    };
    Parts parts_at(std::uint64_t offset) const noexcept;
    // Writes the prefix, the group and the entry of those parts in
    // `ending`, and returns the end.
    template <const auto& ending>
    char* put_parts(char* out, Parts parts) const noexcept;

    // As in money_detail::ColumnState; the prefix as two words of its bytes.
    std::uint64_t lo_;
    std::uint64_t span_;
    std::uint64_t kept_lo_;
    unsigned cent_shift_;
    const char* groups_;
    std::uint64_t prefix_front_;
    std::uint64_t prefix_back_;
    std::size_t prefix_size_;
    std::size_t text_size_;
  };
  [[nodiscard]] Held held() const noexcept { return Held(state_, text_size_); }

  // Whether the kept state writes `amount` (step 1), and write_held, which
  // then writes it (steps 2 to 4).
  [[nodiscard]] bool holds(double amount) const noexcept { return held().holds(amount); }
  char* write_held(char* out, double amount) const noexcept { return held().write(out, amount); }
  // write_held, then the same amount again with the ending `Second`: for a
  // next column whose amount is this one's, bit for bit.
  //   MoneyColumn<price_ending>'s write_held_twice<gain_ending>(out, 12.5)
  //   writes "12.50(+$12.50)\t\tTake: $"
  template <const auto& Second>
  char* write_held_twice(char* out, double amount) const noexcept {
    return held().template write_twice<Second>(out, amount);
  }

  // Cuts the interval to the amounts that are at most `high`, so that an
  // amount the column holds is known to be at most high; it may hold none.
  //   after keep_at_most(12.0), holds(12.5) is false
  void keep_at_most(double high) noexcept { money_detail::keep_at_most(state_, high); }

 private:
  // The bytes a held amount's text of `state` takes with Ending's: the
  // prefix's, the group's and the entry's.
  static constexpr std::size_t text_size_of(const money_detail::ColumnState& state) noexcept {
    return state.prefix_size + state.group_size + Ending.size;
  }

  money_detail::ColumnState state_;
  // text_size_of(state_), kept as one sum that the hot path adds to `out`
  // at once.
  std::size_t text_size_;
};

}  // namespace sell_ladder::table

// The inline fast path: every sell row calls it three times.
#include "table/money_text_inl.hpp"  // IWYU pragma: export
