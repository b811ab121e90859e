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
// the same fixed text and padded to `Width` bytes, so that the end of an
// amount and the text after it go out in one copy of `Width` bytes.
//   FractionEnding<8>("(+$") holds ".00(+$", ".01(+$", ... ".99(+$"
template <std::size_t Width>
struct FractionEnding {
  explicit consteval FractionEnding(std::string_view text);
  std::array<char, 100 * Width> entries{};
  std::string_view after;  // the fixed text, also written after nan and inf
  std::size_t size = 0;    // bytes kept of each entry: 3 + after.size()
};

// Writes money text like write_money_text, for a column of amounts that
// change a little at a time. It keeps the text of the last amount's whole
// part above its last group of three, and reuses it while that is unchanged;
// and it keeps the scaling of the last amount's binade (sign and exponent),
// which the next amount most often shares.
//   column.write(out, 1234.5) writes "1,234.50", then
//   column.write(out, 1235.5) writes "1,235.50" reusing "1"
//   column.write(out, 12.5, FractionEnding<8>("(+$")) writes "12.50(+$"
// `out` needs room for money_text_max_size bytes and the ending's fixed
// text; within that room the ending form may write up to Width - 1 bytes
// past the end it returns.
class MoneyColumn {
 public:
  inline char* write(char* out, double amount) noexcept;  // NOLINT(bugprone-exception-escape)
  template <std::size_t Width>
  inline char* write(char* out, double amount, const FractionEnding<Width>& ending) noexcept;

 private:
  // The cents of |amount| from `bits`, keeping its binade where it is one
  // the fast form in write serves; false where the exact path must serve.
  bool start_binade(std::uint64_t bits, std::uint64_t& cents) noexcept;

  std::uint64_t thousands_ = UINT64_MAX;  // no text kept yet
  std::size_t size_ = 0;
  std::array<char, 32> text_{};
  // The binade kept: the top 12 bits (sign and biased exponent) of a double
  // m * 2^-shift_ in [2^-11, 2^52); none while top_ is 0xFFFF. For it,
  // bits - mantissa_offset_ is m, the whole part is m >> shift_, and the
  // cents of the rest (m & fraction_mask_) come by the rounding rule.
  std::uint64_t top_ = 0xFFFF;
  std::uint64_t mantissa_offset_ = 0;
  std::uint64_t fraction_mask_ = 0;
  std::uint64_t rounding_addend_ = 0;
  unsigned shift_ = 0;
  std::ptrdiff_t negative_ = 0;
};

}  // namespace sell_ladder::table

// The inline fast path: every sell row calls it three times.
#include "table/money_text_inl.hpp"  // IWYU pragma: export
