#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "console/std_fallback.hpp"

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
// money_text_max_size characters, and returns the end of what it wrote.
//   write_money_text(out, 12.0) writes "12.00"
// NOLINTNEXTLINE(bugprone-exception-escape): as MoneyColumn::write
inline char* write_money_text(char* out, double amount) noexcept;

// The same text made by way of an exact decimal conversion: slower, but with
// no limit on magnitude. write_money_text uses it above about 1.8e17 and for
// nan and inf; tests hold the fast path to it.
//   money_text_exact(1e20) -> "100,000,000,000,000,000,000.00"
std::string money_text_exact(double amount);

// Writes money_text_exact(amount) at `out` (room as for write_money_text).
char* write_money_text_exact(char* out, double amount) noexcept;

// The point and two decimals of every cent value 0 to 99, each followed by
// the same fixed text and padded to `Width` bytes (at most 16), so that the
// end of an amount and the text after it go out in one copy of `Width`
// bytes. The entry of cent c starts at stride() * floor(c * 2^slot_bits() / 100),
// which the top bits of the fraction c / 100 give with no division.
//   FractionEnding<8>("(+$") holds ".00(+$", ".01(+$", ... ".99(+$"
//   FractionEnding<8>::offset(1) -> 8, FractionEnding<16>::offset(99) -> 2024
template <std::size_t Width>
struct FractionEnding {
  static_assert(Width >= 4 && Width <= 16);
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
  explicit consteval FractionEnding(std::string_view text);
  std::array<char, (stride() << slot_bits()) + Width - stride()> entries{};
  std::string_view after;  // the fixed text, also written after nan and inf
  std::size_t size = 0;    // bytes kept of each entry: 3 + after.size()
};

namespace money_detail {

// "00" "01" ... "99": digits two at a time.
inline constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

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

}  // namespace money_detail

// Writes money text like write_money_text, for a column of amounts that
// change a little at a time. It keeps one state and the interval of double
// bit patterns for which that state holds: the binade of the last amount
// left its interval, and the whole parts, rounded to the cent, of its
// thousands group [B, B + 1000), or of its digit count under 1000. While an
// amount's bits are in the interval (one unsigned compare), its cents come
// from its mantissa by one multiply and the rounding rule, and its text is
// the state's prefix (the sign and the whole part above the last group),
// the group and the cents' ending, from small tables. When it is not, a
// refill out of line makes the state anew with exact integer arithmetic,
// or, for what no state holds (amounts from 10^15 up and below 2^-11,
// zero, nan and inf), the general path writes it.
//   column.write(out, 1234.5) writes "1,234.50", then
//   column.write(out, 1235.5) writes "1,235.50" from the same state
//   column.write(out, 12.5, FractionEnding<8>("(+$")) writes "12.50(+$"
// `out` needs room for money_text_max_size bytes and the ending's fixed
// text; within that room the ending form may write up to Width - 1 bytes
// past the end it returns.
class MoneyColumn {
 public:
  // A column whose amounts go out with one ending, the fixed text of
  // `ending_size` bytes with the point and the decimals (the ending of
  // write(out, amount) when none is given), in the state of [1.00, 2.00):
  // any state serves until an amount refills it.
  //   MoneyColumn column(price_ending.size); then column.write(out, p, price_ending)
  constexpr explicit MoneyColumn(std::size_t ending_size = 3) noexcept
      : ending_size_(ending_size), tail_size_(1 + ending_size) {}

  inline char* write(char* out, double amount) noexcept;  // NOLINT(bugprone-exception-escape)
  template <std::size_t Width>
  inline char* write(char* out, double amount, const FractionEnding<Width>& ending) noexcept;

  // Whether the kept state writes `amount` (the hot path of write), and
  // write_held, which then writes it.
  [[nodiscard]] bool holds(double amount) const noexcept;
  template <std::size_t Width>
  char* write_held(char* out, double amount, const FractionEnding<Width>& ending) const noexcept;
  // write_held with `ending`, then the same amount again with `second`: for
  // a next column whose amount is this one's, bit for bit.
  //   write_held_twice(out, 12.5, FractionEnding<8>("(+$"), FractionEnding<16>(")\t\tTake: $"))
  //   writes "12.50(+$12.50)\t\tTake: $"
  template <std::size_t Width, std::size_t Second>
  char* write_held_twice(char* out, double amount, const FractionEnding<Width>& ending,
                         const FractionEnding<Second>& second) const noexcept;

  // Cuts the interval to the amounts that are at most `high`, so that an
  // amount the column holds is known to be at most high; it may hold none.
  //   after keep_at_most(12.0), holds(12.5) is false
  void keep_at_most(double high) noexcept;

 private:
  // Makes the state of the amount whose bits are lo_ + offset, outside the
  // interval, and gives its offset from the new lo_; where no state holds
  // it, leaves the state and gives `offset` back.
  std::uint64_t refill(std::uint64_t offset) noexcept;
  // Writes the amount whose bits are lo_ + offset, offset at most span_.
  template <std::size_t Width>
  char* write_at(char* out, std::uint64_t offset,
                 const FractionEnding<Width>& ending) const noexcept;
  // What changes within the interval in the text of the amount at `offset`
  // (at most span_): its group's four bytes, and its cents' fraction as
  // money_detail::split_cents gives it.
  struct Parts {
    const char* group;
    std::uint32_t fraction;
  };
  Parts parts_at(std::uint64_t offset) const noexcept;
  // Writes the prefix, the group and the ending's entry of those parts, and
  // returns the end; `longer` is what the ending has beyond the column's.
  template <std::size_t Width>
  char* put_parts(char* out, Parts parts, const FractionEnding<Width>& ending,
                  std::size_t longer) const noexcept;

  // The interval: the bit patterns lo_ to lo_ + span_. Every one of them
  // has the sign and the exponent of lo_, and the same cent_shift_.
  std::uint64_t lo_ = 0x3FF0000000000000;  // 1.0
  std::uint64_t span_ = (std::uint64_t{1} << 52) - 1;
  // For lo_, whose 53-bit mantissa is m, the amount is m * 2^-(cent_shift_
  // + 2): its cents are 100 * m in units of 2^-(cent_shift_ + 2), which is
  // 25 * m in units of 2^-cent_shift_ (below 2^58); a state's amounts are
  // below 2^50, so cent_shift_ is at least 1. Kept is that, with the
  // rounding rule's addend for cent_shift_, less the cents of the
  // interval's first whole part B (0 under 1000) in those units: what
  // money_detail::round_kept turns into the cents above B, which are
  // below 100,000, so that they are 100 * group + cents, group below 1000.
  // It is never below 0: no amount lies on a tie half a cent below B.
  std::uint64_t kept_lo_ = (std::uint64_t{25} << 52) + (std::uint64_t{1} << 49) - 1;
  unsigned cent_shift_ = 50;
  // The group's text: four bytes from groups_ + 4 * group, in
  // money_detail::comma_groups, of which tail_size_ - ending_size_ go out
  // (",ddd", or the last 3, 2 or 1 digits under 1000).
  const char* groups_ = money_detail::comma_groups.data() + 3;
  // What follows the prefix: the group's 1 to 4 bytes, then the
  // ending's ending_size_, which every amount of the column has.
  std::size_t ending_size_;
  std::size_t tail_size_;
  // The sign and the whole part above the last group (below 10^12, as a
  // state holds whole parts below 10^15), in 16 bytes of which
  // prefix_size_ count.
  std::size_t prefix_size_ = 0;
  std::array<char, 16> prefix_{};
};

}  // namespace sell_ladder::table

// The inline fast path: every sell row calls it three times.
#include "table/money_text_inl.hpp"  // IWYU pragma: export
