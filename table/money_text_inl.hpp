#pragma once

// What every sell row runs, inline: the rounding of a held amount, the split
// of its cents, the copies, and MoneyColumn's members. Include
// money_text.hpp, not this file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/precondition.hpp"
#include "console/std_fallback.hpp"
#include "table/money_text.hpp"

namespace sell_ladder::table {

namespace money_detail {

// The rounding rule of every amount, x / 2^shift to the nearest integer, an
// exact half to the even one, for kept = x + (half - 1) - c * 2^shift with c
// even, as a column keeps it: (x / 2^shift) - c, rounded. Adding half - 1,
// plus one more when the quotient is odd, carries into the quotient exactly
// when the part cut off is more than half, or exactly half with an odd
// quotient; that parity is kept's bit at `shift`, as the addend reaches it
// only from a part cut off above half, and an even c leaves it.
constexpr std::uint64_t round_kept(std::uint64_t kept, unsigned shift) noexcept {
  console::expects(shift >= 1 && shift <= 63 && kept < (std::uint64_t{1} << 63));
  return (kept + ((kept >> shift) & 1U)) >> shift;
}

// ceil(2^32 / 100): the multiplier that gives cents / 100 in the bits above
// 32 and c / 100 for the cents c below them.
inline constexpr std::uint64_t hundredth_32 = ((std::uint64_t{1} << 32) + 99) / 100;

// cents < 100,000 as 100 * group + c, with the fraction c / 100 in 32 bits:
// cents * hundredth_32 is cents / 100 * 2^32 plus less than 4,000, so its
// bits above 32 are the group, and its low 32 bits c / 100 * 2^32 plus that,
// whose top 8 bits are then floor(2.56 c) and top 7 floor(1.28 c), as 2.56 c
// and 1.28 c are at least 0.04 below the next whole number.
//   split_cents(12'345) -> group 123, fraction 0x73333521 (top 7 bits 57)
constexpr void split_cents(std::uint64_t cents, std::uint64_t& group,
                           std::uint32_t& fraction) noexcept {
  console::expects(cents < 100'000);
  const std::uint64_t quotient = cents * hundredth_32;
  group = quotient >> 32;
  fraction = static_cast<std::uint32_t>(quotient);
}

// Copies a fixed text and returns the end of the copy.
inline char* put(char* out, std::string_view text) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

template <const auto& Ending>
char* write_unheld(char* out, std::uint64_t bits) noexcept {
  std::size_t cent = 0;
  out = write_unheld_whole(out, bits, cent);
  if (cent >= 100) {
    return put(out, Ending.after);
  }
  std::memcpy(out, &Ending.entries[Ending.offset(cent)], Ending.width());
  return out + Ending.size;
}

}  // namespace money_detail

template <const auto& Ending>
inline bool MoneyColumn<Ending>::holds(double amount) const noexcept {
  return console::bit_cast<std::uint64_t>(amount) - state_.lo <= state_.span;
}

template <const auto& Ending>
inline typename MoneyColumn<Ending>::Parts MoneyColumn<Ending>::parts_at(
    std::uint64_t offset) const noexcept {
  console::expects(offset <= state_.span);
  // The interval shares one binade, so the amount is lo's plus the
  // difference of their bits, in units of 2^-(cent_shift + 2), and its
  // cents are 25 times that in units of 2^-cent_shift.
  const std::uint64_t kept = offset * 25 + state_.kept_lo;
  const std::uint64_t cents = money_detail::round_kept(kept, state_.cent_shift);
  std::uint64_t group = 0;
  std::uint32_t fraction = 0;
  money_detail::split_cents(cents, group, fraction);
  return {state_.groups + 4 * static_cast<std::size_t>(group), fraction};
}

template <const auto& Ending>
template <const auto& ending>
inline char* MoneyColumn<Ending>::put_parts(char* out, Parts parts) const noexcept {
  // The whole prefix goes out, of which prefix_size bytes count: a copy of
  // fixed size is cheaper, and `out` has the room.
  std::memcpy(out, state_.prefix.data(), state_.prefix.size());
  out += state_.prefix_size;
  std::memcpy(out, parts.group, 4);
  // Past the group and the ending at once; the entry goes at its end.
  out += tail_size_ + (ending.size - Ending.size);
  std::memcpy(out - ending.size, &ending.entries[ending.offset_of_fraction(parts.fraction)],
              ending.width());
  return out;
}

template <const auto& Ending>
// NOLINTNEXTLINE(bugprone-exception-escape): the endings are made at compile time
inline char* MoneyColumn<Ending>::write(char* out, double amount) noexcept {
  static_assert(money_text_max_size >= money_detail::prefix_capacity + 4 + Ending.width());
  // Step 1.
  std::uint64_t offset = console::bit_cast<std::uint64_t>(amount) - state_.lo;
  if (offset > state_.span) [[unlikely]] {
    // Step 5, from the offset, not the bits, so that the hot path keeps no
    // copy of them for this: lo + offset is the amount's bits again.
    offset = money_detail::refill(state_, offset);
    tail_size_ = state_.group_size + Ending.size;
    if (offset > state_.span) {
      // Step 6.
      return money_detail::write_unheld<Ending>(out, state_.lo + offset);
    }
  }
  // Steps 2 to 4.
  return put_parts<Ending>(out, parts_at(offset));
}

template <const auto& Ending>
inline char* MoneyColumn<Ending>::write_held(char* out, double amount) const noexcept {
  console::expects(holds(amount));
  return put_parts<Ending>(out, parts_at(console::bit_cast<std::uint64_t>(amount) - state_.lo));
}

template <const auto& Ending>
template <const auto& Second>
inline char* MoneyColumn<Ending>::write_held_twice(char* out, double amount) const noexcept {
  console::expects(holds(amount));
  const Parts parts = parts_at(console::bit_cast<std::uint64_t>(amount) - state_.lo);
  out = put_parts<Ending>(out, parts);
  return put_parts<Second>(out, parts);
}

// One amount is a column of one: the same fast path as every row's.
// NOLINTNEXTLINE(bugprone-exception-escape): as MoneyColumn::write
inline char* write_money_text(char* out, double amount) noexcept {
  MoneyColumn<> column;
  return column.write(out, amount);
}

}  // namespace sell_ladder::table
