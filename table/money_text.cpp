#include "table/money_text.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sell_ladder {
namespace {

// The rounding rule of every amount: a quotient rounds up when the part cut
// off is more than half of the divisor, or exactly half and the quotient odd.
constexpr bool rounds_up(std::uint64_t quotient, std::uint64_t remainder,
                         std::uint64_t half) noexcept {
  return remainder > half || (remainder == half && (quotient & 1U) != 0);
}

// "00" "01" ... "99": two digits at a time.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Copies a fixed text and returns the end of the copy.
char* put(char* out, std::string_view text) noexcept {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes the two digits of 0 <= pair < 100.
char* put_pair(char* out, std::uint64_t pair) noexcept {
  assert(pair < 100);
  std::memcpy(out, &digit_pairs[2 * pair], 2);
  return out + 2;
}

// Writes the three digits of 0 <= group < 1000, leading zeros included.
char* put_group(char* out, std::uint64_t group) noexcept {
  assert(group < 1000);
  *out++ = static_cast<char>('0' + group / 100);
  return put_pair(out, group % 100);
}

// Writes the whole part with commas, then the point and the two cents digits.
char* put_cents(char* out, std::uint64_t cents) noexcept {
  std::uint64_t whole = cents / 100;
  const std::uint64_t fraction = cents % 100;
  // Groups of three, least significant first; a 64-bit whole has at most 7.
  std::array<std::uint64_t, 7> groups{};
  std::size_t count = 0;
  while (whole >= 1000) {
    groups[count++] = whole % 1000;
    whole /= 1000;
  }
  if (whole >= 100) {
    out = put_group(out, whole);
  } else if (whole >= 10) {
    out = put_pair(out, whole);
  } else {
    *out++ = static_cast<char>('0' + whole);
  }
  while (count > 0) {
    *out++ = ',';
    out = put_group(out, groups[--count]);
  }
  *out++ = '.';
  return put_pair(out, fraction);
}

// Writes nan, inf or -inf for a non-finite amount.
char* put_non_finite(char* out, double amount) noexcept {
  assert(!std::isfinite(amount));
  if (std::isnan(amount)) {
    return put(out, "nan");
  }
  return put(out, amount < 0 ? "-inf" : "inf");
}

// Writes the grouped form of an ungrouped decimal "digits.dd".
char* put_grouped(char* out, std::string_view plain) noexcept {
  assert(plain.size() >= 4 && plain[plain.size() - 3] == '.');
  const std::size_t whole = plain.size() - 3;
  for (std::size_t i = 0; i < whole; ++i) {
    if (i > 0 && (whole - i) % 3 == 0) {
      *out++ = ',';
    }
    *out++ = plain[i];
  }
  return put(out, plain.substr(whole));
}

// The slow path: exact decimal conversion of |amount|, then the grouping.
char* put_exact(char* out, double amount) noexcept {
  if (!std::isfinite(amount)) {
    return put_non_finite(out, amount);
  }
  if (std::signbit(amount)) {
    *out++ = '-';
  }
  std::array<char, money_whole_digits_max + 3> plain{};
  const auto converted =
      std::to_chars(plain.data(), plain.data() + plain.size(),
                    std::fabs(amount), std::chars_format::fixed, 2);
  assert(converted.ec == std::errc{});
  return put_grouped(
      out, std::string_view(plain.data(),
                            static_cast<std::size_t>(converted.ptr - plain.data())));
}

}  // namespace

char* write_money_text(char* out, double amount) noexcept {
  // A finite double is m * 2^e exactly. While 100 * m * 2^e fits in 64 bits,
  // its cents are 100 * m shifted by e, and the bits shifted out decide the
  // rounding; larger amounts and nan/inf take the exact decimal path.
  const auto bits = std::bit_cast<std::uint64_t>(amount);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    return put_non_finite(out, amount);
  }
  const std::uint64_t m =
      biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = (biased == 0 ? 1 : biased) - 1075;
  const std::uint64_t scaled = m * 100;  // below 2^60
  std::uint64_t cents = 0;
  if (e >= 0) {
    if (e >= 64 || scaled > (UINT64_MAX >> e)) {
      return put_exact(out, amount);
    }
    cents = scaled << e;
  } else if (e > -64) {
    const auto shift = static_cast<unsigned>(-e);
    const std::uint64_t quotient = scaled >> shift;
    const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    cents = quotient + (rounds_up(quotient, remainder, half) ? 1 : 0);
  }
  // Below 2^-4 cents (e <= -64) everything rounds to zero cents.
  if ((bits >> 63) != 0) {
    *out++ = '-';
  }
  return put_cents(out, cents);
}

std::string money_text(double amount) {
  std::array<char, money_text_max_size> text{};
  const char* const end = write_money_text(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

std::string money_text_exact(double amount) {
  std::array<char, money_text_max_size> text{};
  const char* const end = put_exact(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

}  // namespace sell_ladder
