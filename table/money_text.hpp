#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace sell_ladder {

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
char* write_money_text(char* out, double amount) noexcept;

// The same text made by way of an exact decimal conversion: slower, but with
// no limit on magnitude. write_money_text uses it above about 1.8e17; tests
// hold the fast path to it.
//   money_text_exact(1e20) -> "100,000,000,000,000,000,000.00"
std::string money_text_exact(double amount);

}  // namespace sell_ladder
