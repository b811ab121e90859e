#pragma once

// The definitions behind table/money_text.hpp, inline because every sell row
// calls them three times: the detail of the fast path, then the member and
// function definitions. Include money_text.hpp, not this file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "table/money_text.hpp"
#include "console/precondition.hpp"
#include "console/std_fallback.hpp"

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

// Copies a fixed text and returns the end of the copy.
inline char* put(char* out, std::string_view text) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// "00" "01" ... "99": digits two at a time.
inline constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// ",000" ",001" ... ",999": a comma and three digits, a group in four bytes.
inline constexpr std::array<char, 4000> comma_groups = [] {
  std::array<char, 4000> groups{};
  for (std::size_t i = 0; i < 1000; ++i) {
    groups[4 * i] = ',';
    groups[4 * i + 1] = static_cast<char>('0' + i / 100);
    groups[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
    groups[4 * i + 3] = static_cast<char>('0' + i % 10);
  }
  return groups;
}();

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

// Room a MoneyColumn keeps: the largest fast-path whole part over 1000
// (UINT64_MAX / 100 / 1000 has 15 digits) with its four commas.
inline constexpr std::size_t column_prefix_max = 15 + 4;

}  // namespace money_detail

template <std::size_t Width>
consteval FractionEnding<Width>::FractionEnding(std::string_view text)
    : after(text), size(3 + text.size()) {
  if (size > Width) {
    throw "the fixed text does not fit the entry";  // a compile-time error
  }
  for (std::size_t i = 0; i < 100; ++i) {
    entries[Width * i] = '.';
    entries[Width * i + 1] = static_cast<char>('0' + i / 10);
    entries[Width * i + 2] = static_cast<char>('0' + i % 10);
    for (std::size_t j = 0; j < text.size(); ++j) {
      entries[Width * i + 3 + j] = text[j];
    }
  }
}

template <std::size_t Width>
inline char* MoneyColumn::write(char* out, double amount,
                                const FractionEnding<Width>& ending) noexcept {
  static_assert(money_detail::column_prefix_max <= 32 && money_text_max_size >= 32 + 4 + 3);
  const auto bits = console::bit_cast<std::uint64_t>(amount);
  std::uint64_t whole = 0;
  std::uint64_t cents = 0;  // of the part after the point, 0 to 99
  std::ptrdiff_t negative = 0;
  if (bits >> 52 == top_) {
    // m * 2^-shift is whole + rest * 2^-shift, and the cents of the whole
    // amount are 100 * whole plus those of the rest; 100 is even, so the
    // tie rule sees the same last digit. A rest that rounds up to 100 cents
    // carries into the whole part.
    const std::uint64_t m = bits - mantissa_offset_;
    whole = m >> shift_;
    cents = money_detail::shift_rounding_half_even((m & fraction_mask_) * 100, shift_,
                                                   rounding_addend_);
    if (cents == 100) {
      ++whole;
      cents = 0;
    }
    negative = negative_;
  } else if (std::uint64_t all = 0; start_binade(bits, all)) {
    whole = all / 100;
    cents = all - whole * 100;
    negative = static_cast<std::ptrdiff_t>(bits >> 63);
  } else {
    out = write_money_text_exact(out, amount);
    std::memcpy(out, ending.after.data(), ending.after.size());
    return out + ending.after.size();
  }
  // Everything is worked out before the first byte goes out: to the compiler
  // a store through `out` could be a change to the kept text.
  const char* const fraction = &ending.entries[Width * static_cast<std::size_t>(cents)];
  *out = '-';
  out += negative;
  if (whole < 1000) {
    out = money_detail::put_whole(out, whole);
  } else {
    const std::uint64_t thousands = whole / 1000;
    const char* const group =
        &money_detail::comma_groups[static_cast<std::size_t>(4 * (whole - thousands * 1000))];
    if (thousands != thousands_) {
      thousands_ = thousands;
      size_ =
          static_cast<std::size_t>(money_detail::put_whole(text_.data(), thousands) - text_.data());
    }
    const std::size_t size = size_;
    // All 32 bytes go: a fixed-size copy is cheaper, and `out` has the room.
    std::memcpy(out, text_.data(), text_.size());
    out += size;
    std::memcpy(out, group, 4);
    out += 4;
  }
  std::memcpy(out, fraction, Width);
  return out + ending.size;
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
