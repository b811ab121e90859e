#pragma once

// What every sell row runs, inline: the rounding of a held amount, the split
// of its cents, the copies, and MoneyColumn's members. Include
// money_text.hpp, not this file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/precondition.hpp"
#include "base/std_fallback.hpp"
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
  base::expects(shift >= 1 && shift <= 63 && kept < (std::uint64_t{1} << 63));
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
  base::expects(cents < 100'000);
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
inline MoneyColumn<Ending>::Held::Held(const money_detail::ColumnState& state,
                                       std::size_t text_size) noexcept
    : lo_(state.lo),
      span_(state.span),
      kept_lo_(state.kept_lo),
      cent_shift_(state.cent_shift),
      groups_(state.groups),
      prefix_front_(0),
      prefix_back_(0),
      prefix_size_(state.prefix_size),
      text_size_(text_size) {
  static_assert(sizeof(prefix_front_) + sizeof(prefix_back_) == money_detail::prefix_capacity);
  std::memcpy(&prefix_front_, state.prefix.data(), sizeof(prefix_front_));
  std::memcpy(&prefix_back_, state.prefix.data() + sizeof(prefix_front_), sizeof(prefix_back_));
}

template <const auto& Ending>
inline typename MoneyColumn<Ending>::Held::Parts MoneyColumn<Ending>::Held::parts_at(
    std::uint64_t offset) const noexcept {
  base::expects(offset <= span_);
  // The interval shares one binade, so the amount is lo's plus the
  // difference of their bits, in units of 2^-(cent_shift + 2), and its
  // cents are 25 times that in units of 2^-cent_shift.
  const std::uint64_t kept = offset * 25 + kept_lo_;
  const std::uint64_t cents = money_detail::round_kept(kept, cent_shift_);
  std::uint64_t group = 0;
  std::uint32_t fraction = 0;
  money_detail::split_cents(cents, group, fraction);
  Parts parts{0, fraction};
  std::memcpy(&parts.group, groups_ + 4 * static_cast<std::size_t>(group), 4);
  return parts;
}

template <const auto& Ending>
template <const auto& ending>
inline char* MoneyColumn<Ending>::Held::put_parts(char* out, Parts parts) const noexcept {
  // The whole prefix goes out, of which prefix_size bytes count: a copy of
  // fixed size is cheaper, and `out` has the room. The group and the end
  // are each one add from `out`, not one from the other, so that a row's
  // stores wait on one add an amount.
  char* const group = out + prefix_size_;
  char* const end = out + (text_size_ + (ending.size - Ending.size));
  std::memcpy(out, &prefix_front_, sizeof(prefix_front_));
  std::memcpy(out + sizeof(prefix_front_), &prefix_back_, sizeof(prefix_back_));
  std::memcpy(group, &parts.group, 4);
  std::memcpy(end - ending.size, &ending.entries[ending.offset_of_fraction(parts.fraction)],
              ending.width());
  return end;
}

template <const auto& Ending>
inline char* MoneyColumn<Ending>::Held::write(char* out, double amount) const noexcept {
  base::expects(holds(amount));
  return put_parts<Ending>(out, parts_at(base::bit_cast<std::uint64_t>(amount) - lo_));
}

template <const auto& Ending>
template <const auto& Second>
inline char* MoneyColumn<Ending>::Held::write_twice(char* out, double amount) const noexcept {
  base::expects(holds(amount));
  const Parts parts = parts_at(base::bit_cast<std::uint64_t>(amount) - lo_);
  out = put_parts<Ending>(out, parts);
  return put_parts<Second>(out, parts);
}

template <const auto& Ending>
// NOLINTNEXTLINE(bugprone-exception-escape): the endings are made at compile time
inline char* MoneyColumn<Ending>::write(char* out, double amount) noexcept {
  static_assert(money_text_max_size >= money_detail::prefix_capacity + 4 + Ending.width());
  // Step 1.
  std::uint64_t offset = base::bit_cast<std::uint64_t>(amount) - state_.lo;
  if (offset > state_.span) [[unlikely]] {
    // Step 5, from the offset, not the bits, so that the hot path keeps no
    // copy of them for this: lo + offset is the amount's bits again.
    offset = money_detail::refill(state_, offset);
    text_size_ = text_size_of(state_);
    if (offset > state_.span) {
      // Step 6.
      return money_detail::write_unheld<Ending>(out, state_.lo + offset);
    }
  }
  // Steps 2 to 4.
  const Held held = this->held();
  return held.template put_parts<Ending>(out, held.parts_at(offset));
}

// One amount is a column of one: the same fast path as every row's.
// NOLINTNEXTLINE(bugprone-exception-escape): as MoneyColumn::write
inline char* write_money_text(char* out, double amount) noexcept {
  MoneyColumn<> column;
  return column.write(out, amount);
}

}  // namespace sell_ladder::table
