#pragma once

// The definitions behind table/money_text.hpp, inline because every sell row
// calls them three times: the detail of the fast path, then the member and
// function definitions. Include money_text.hpp, not this file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/precondition.hpp"
#include "console/std_fallback.hpp"
#include "table/money_text.hpp"

namespace sell_ladder::table {

namespace money_detail {

// The rounding rule of every amount: x / 2^shift to the nearest integer, an
// exact half to the even one. Adding half - 1, plus one more when the
// quotient is odd, carries into the quotient exactly when the part cut off
// is more than half, or exactly half with an odd quotient. Needs x < 2^63.
constexpr std::uint64_t rounding_addend(unsigned shift) noexcept {
  console::expects(shift >= 1 && shift <= 63);
  // half - 1; the mask keeps even a shift out of range defined where the
  // check is off (and costs nothing: the processors' shifts mask alike).
  return (std::uint64_t{1} << ((shift - 1) & 63U)) - 1;
}
constexpr std::uint64_t shift_rounding_half_even(std::uint64_t x, unsigned shift,
                                                 std::uint64_t addend) noexcept {
  console::expects(shift >= 1 && shift <= 63 && addend == rounding_addend(shift) &&
                   x < (std::uint64_t{1} << 63));
  return (x + addend + ((x >> shift) & 1U)) >> shift;
}
constexpr std::uint64_t shift_rounding_half_even(std::uint64_t x, unsigned shift) noexcept {
  return shift_rounding_half_even(x, shift, rounding_addend(shift));
}
// The same rule for kept = x + half - 1 - c * 2^shift with c even, as a
// column keeps it: (x >> shift) - c, rounded. The quotient's parity, which
// only an exact half needs, is then kept's bit at `shift`: the addend
// reaches it only from a part cut off above half, and an even c leaves it.
constexpr std::uint64_t round_kept(std::uint64_t kept, unsigned shift) noexcept {
  console::expects(shift >= 1 && shift <= 63 && kept < (std::uint64_t{1} << 63));
  return (kept + ((kept >> shift) & 1U)) >> shift;
}

// cents < 100,000 as 100 * group + c, with the fraction c / 100 in 32 bits:
// cents * ceil(2^32 / 100) is cents / 100 * 2^32 plus less than 4,000, so
// its bits above 32 are the group, and its low 32 bits c / 100 * 2^32 plus
// that, whose top 8 bits are then floor(2.56 c) and top 7 floor(1.28 c), as
// 2.56 c and 1.28 c are at least 0.04 below the next whole number.
//   split_cents(12'345) -> group 123, fraction 0x73333521 (top 7 bits 57)
constexpr void split_cents(std::uint64_t cents, std::uint64_t& group,
                           std::uint32_t& fraction) noexcept {
  console::expects(cents < 100'000);
  const std::uint64_t quotient = cents * 42'949'673;
  group = quotient >> 32;
  fraction = static_cast<std::uint32_t>(quotient);
}

// Copies a fixed text and returns the end of the copy.
inline char* put(char* out, std::string_view text) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes the two digits of pair < 100 at out.
inline void put_pair(char* out, std::uint64_t pair) noexcept {
  console::expects(pair < 100);
  std::memcpy(out, &digit_pairs[static_cast<std::size_t>(2 * pair)], 2);
}

// Writes a whole number with commas between groups of three; returns the end.
inline char* put_whole(char* out, std::uint64_t whole) noexcept {
  // The groups after the leading one, least significant first; a 64-bit
  // number has at most six of them.
  std::array<std::uint32_t, 6> groups;  // NOLINT: written before read
  std::size_t count = 0;
  while (whole >= 1000) {
    const std::uint64_t rest = whole / 1000;
    groups[count++] = static_cast<std::uint32_t>(whole - rest * 1000);
    whole = rest;
  }
  if (whole >= 100) {
    std::memcpy(out, &comma_groups[static_cast<std::size_t>(4 * whole + 1)], 3);
    out += 3;
  } else if (whole >= 10) {
    put_pair(out, whole);
    out += 2;
  } else {
    *out++ = static_cast<char>('0' + whole);
  }
  for (std::size_t i = count; i > 0; --i) {
    std::memcpy(out, &comma_groups[std::size_t{4} * groups[i - 1]], 4);
    out += 4;
  }
  return out;
}

// The cents of |amount|, rounded from its exact value, if it is finite and
// they fit in 64 bits (|amount| below about 1.8e17); nothing otherwise.
inline bool fast_cents(std::uint64_t bits, std::uint64_t& cents) noexcept {
  // A finite double is m * 2^e exactly. While 100 * m * 2^e fits in 64 bits,
  // its cents are 100 * m shifted by e, and the bits shifted out decide the
  // rounding.
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    return false;
  }
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = (biased == 0 ? 1 : biased) - 1075;
  const std::uint64_t scaled = m * 100;  // below 2^60
  if (e >= 0) {
    if (e >= 64 || scaled > (UINT64_MAX >> e)) {
      return false;
    }
    cents = scaled << e;
  } else if (e > -64) {
    cents = shift_rounding_half_even(scaled, static_cast<unsigned>(-e));
  } else {
    cents = 0;  // below 2^-4 cents
  }
  return true;
}

// Room a MoneyColumn's prefix needs: the sign, and the whole part above the
// last group of an amount a state holds (below 10^15, so at most 12 digits
// above it) with its three commas.
inline constexpr std::size_t column_prefix_max = 1 + 12 + 3;

}  // namespace money_detail

template <std::size_t Width>
consteval FractionEnding<Width>::FractionEnding(std::string_view text)
    : after(text), size(3 + text.size()) {
  if (size > Width) {
    throw "the fixed text does not fit the entry";  // a compile-time error
  }
  for (std::size_t i = 0; i < 100; ++i) {
    const std::size_t at = offset(i);
    entries[at] = '.';
    entries[at + 1] = static_cast<char>('0' + i / 10);
    entries[at + 2] = static_cast<char>('0' + i % 10);
    for (std::size_t j = 0; j < text.size(); ++j) {
      entries[at + 3 + j] = text[j];
    }
  }
}

// The general path, out of line, for an amount that no column state holds:
// writes its sign and whole part and gives its cents (0 to 99); or, where
// the cents do not fit in 64 bits (nan, inf, and from about 1.8e17 up),
// writes the exact text in full and gives 100. Returns the end of what it
// wrote. The amount comes as its bits.
char* write_unheld_whole(char* out, std::uint64_t bits, std::size_t& cent) noexcept;

// The rest of the general path: the entry of those cents, or after a text
// in full the fixed text alone. Returns the end as MoneyColumn::write does.
template <std::size_t Width>
char* write_unheld(char* out, std::uint64_t bits, const FractionEnding<Width>& ending) noexcept {
  std::size_t cent = 0;
  out = write_unheld_whole(out, bits, cent);
  if (cent >= 100) {
    return money_detail::put(out, ending.after);
  }
  std::memcpy(out, &ending.entries[ending.offset(cent)], Width);
  return out + ending.size;
}

inline bool MoneyColumn::holds(double amount) const noexcept {
  return console::bit_cast<std::uint64_t>(amount) - lo_ <= span_;
}

inline MoneyColumn::Parts MoneyColumn::parts_at(std::uint64_t offset) const noexcept {
  console::expects(offset <= span_);
  // The interval shares one binade, so the amount is lo_'s plus the
  // difference of their bits, in units of 2^-(cent_shift_ + 2), and its
  // cents are 25 times that in units of 2^-cent_shift_.
  const std::uint64_t kept = offset * 25 + kept_lo_;
  // Its cents, less those of the interval's first whole part: below 100,000.
  const std::uint64_t cents = money_detail::round_kept(kept, cent_shift_);
  console::expects(cents < 100'000);
  std::uint64_t group = 0;
  std::uint32_t fraction = 0;
  money_detail::split_cents(cents, group, fraction);
  return {groups_ + 4 * static_cast<std::size_t>(group), fraction};
}

template <std::size_t Width>
inline char* MoneyColumn::put_parts(char* out, Parts parts, const FractionEnding<Width>& ending,
                                    std::size_t longer) const noexcept {
  // The prefix is 16 bytes, of which prefix_size_ count: a fixed-size copy
  // is cheaper, and `out` has the room.
  std::memcpy(out, prefix_.data(), prefix_.size());
  out += prefix_size_;
  std::memcpy(out, parts.group, 4);
  // Past the group and the ending at once; the ending goes at its end.
  // (tail_size_ is read after the copies: read before, it would take a
  // register of its own, as the copies may write any byte.)
  out += tail_size_ + longer;
  std::memcpy(out - ending.size, &ending.entries[ending.offset_of_fraction(parts.fraction)], Width);
  return out;
}

template <std::size_t Width>
inline char* MoneyColumn::write_at(char* out, std::uint64_t offset,
                                   const FractionEnding<Width>& ending) const noexcept {
  return put_parts(out, parts_at(offset), ending, 0);
}

template <std::size_t Width>
inline char* MoneyColumn::write(char* out, double amount,
                                const FractionEnding<Width>& ending) noexcept {
  console::expects(ending.size == ending_size_);
  static_assert(money_detail::column_prefix_max <= 16 && money_text_max_size >= 16 + 4 + 3);
  std::uint64_t offset = console::bit_cast<std::uint64_t>(amount) - lo_;
  if (offset > span_) [[unlikely]] {
    // From the offset, not the bits, so that the hot path keeps no copy of
    // them for this: lo_ + offset is the amount's bits again.
    offset = refill(offset);
    if (offset > span_) {
      return write_unheld(out, lo_ + offset, ending);
    }
  }
  return write_at(out, offset, ending);
}

template <std::size_t Width>
inline char* MoneyColumn::write_held(char* out, double amount,
                                     const FractionEnding<Width>& ending) const noexcept {
  console::expects(holds(amount));
  return write_at(out, console::bit_cast<std::uint64_t>(amount) - lo_, ending);
}

template <std::size_t Width, std::size_t Second>
inline char* MoneyColumn::write_held_twice(char* out, double amount,
                                           const FractionEnding<Width>& ending,
                                           const FractionEnding<Second>& second) const noexcept {
  console::expects(holds(amount) && ending.size == ending_size_);
  const Parts parts = parts_at(console::bit_cast<std::uint64_t>(amount) - lo_);
  out = put_parts(out, parts, ending, 0);
  return put_parts(out, parts, second, second.size - ending.size);
}

// NOLINTNEXTLINE(bugprone-exception-escape): the ending is made at compile time
inline char* MoneyColumn::write(char* out, double amount) noexcept {
  // The plain ending: the point and two decimals only.
  static constexpr FractionEnding<4> plain_ending("");
  return write(out, amount, plain_ending);
}

// One amount is a column of one: the same fast path as every row's.
// NOLINTNEXTLINE(bugprone-exception-escape): the ending is made at compile time
inline char* write_money_text(char* out, double amount) noexcept {
  MoneyColumn column;
  return column.write(out, amount);
}

}  // namespace sell_ladder::table
