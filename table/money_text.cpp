#include "table/money_text.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/std_fallback.hpp"

namespace sell_ladder::table {
namespace {

using money_detail::put;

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

}  // namespace

char* write_money_text_exact(char* out, double amount) noexcept {
  if (std::isnan(amount)) {
    return put(out, "nan");
  }
  if (std::isinf(amount)) {
    return put(out, amount < 0 ? "-inf" : "inf");
  }
  if (std::signbit(amount)) {
    *out++ = '-';
  }
  // to_chars with a precision is exact and rounds ties to even.
  std::array<char, money_whole_digits_max + 3> plain{};
  const auto converted =
      console::to_chars_fixed(plain.data(), plain.data() + plain.size(), std::fabs(amount), 2);
  assert(converted.ec == std::errc{});
  return put_grouped(
      out, std::string_view(plain.data(), static_cast<std::size_t>(converted.ptr - plain.data())));
}

char* write_unheld(char* out, std::uint64_t bits, const char* entries, std::size_t width,
                   std::size_t entry_size, std::string_view after) noexcept {
  std::uint64_t cents = 0;
  const auto amount = console::bit_cast<double>(bits);
  if (!money_detail::fast_cents(bits, cents)) {
    out = write_money_text_exact(out, amount);
    return put(out, after);
  }
  const std::uint64_t whole = cents / 100;
  *out = '-';
  out += static_cast<std::ptrdiff_t>(bits >> 63);
  out = money_detail::put_whole(out, whole);
  const auto cent = static_cast<std::size_t>(cents - whole * 100);
  std::memcpy(out, entries + width * fraction_slot(cent), width);
  return out + entry_size;
}

namespace {

constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t implicit_bit = std::uint64_t{1} << 52;

// The cents of the amount m * 2^-shift, rounded by the rule.
std::uint64_t cents_of(std::uint64_t m, unsigned shift) noexcept {
  return money_detail::shift_rounding_half_even(m * 100, shift);
}

// The least mantissa m of the binade (2^52 to 2^53 - 1) whose amount
// m * 2^-shift has at least `cents`; 2^53 if none has.
std::uint64_t first_reaching(std::uint64_t cents, unsigned shift) noexcept {
  const std::uint64_t least = implicit_bit;
  const std::uint64_t most = 2 * implicit_bit - 1;
  if (cents_of(least, shift) >= cents) {
    return least;
  }
  if (cents_of(most, shift) < cents) {
    return most + 1;
  }
  // Where m * 100 / 2^shift is cents - 1/2, give or take one; then the exact
  // rule decides. Here cents * 2^shift is below 2^64 (cents is at most the
  // binade's own, about 100 * 2^53 / 2^shift).
  std::uint64_t m = ((2 * cents - 1) << (shift - 1)) / 100;
  m = std::clamp(m, least, most);
  while (m > least && cents_of(m - 1, shift) >= cents) {
    --m;
  }
  while (cents_of(m, shift) < cents) {
    ++m;
  }
  return m;
}

}  // namespace

bool MoneyColumn::refill(std::uint64_t bits) noexcept {
  // Binades where the amount is m * 2^-shift with shift 1 to 63: from 2^-11
  // up to 2^52, and there whole parts below 10^15. Above, amounts are large;
  // below, they are 0.00.
  const auto biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
  if (biased <= 1011 || biased >= 1075) {
    return false;
  }
  const unsigned shift = 1075 - biased;
  const std::uint64_t binade = bits & ~fraction_mask;  // its first bit pattern
  const std::uint64_t cents = cents_of((bits & fraction_mask) | implicit_bit, shift);
  const std::uint64_t whole = cents / 100;
  if (whole >= 1'000'000'000'000'000) {
    return false;  // its prefix would not fit
  }
  // The whole parts of the interval: [first, end).
  std::uint64_t first = 0;
  std::uint64_t end = 10;
  if (whole >= 1000) {
    first = whole - whole % 1000;
    end = first + 1000;
  } else if (whole >= 100) {
    first = 100;
    end = 1000;
  } else if (whole >= 10) {
    first = 10;
    end = 100;
  }
  const std::uint64_t least = first_reaching(100 * first, shift);
  const std::uint64_t past = first_reaching(100 * end, shift);
  console::expects(least <= ((bits & fraction_mask) | implicit_bit) &&
                   ((bits & fraction_mask) | implicit_bit) < past);
  lo_ = binade + (least - implicit_bit);
  span_ = past - 1 - least;
  shift_ = shift;
  char* prefix = prefix_.data();
  *prefix = '-';
  prefix += static_cast<std::ptrdiff_t>(bits >> 63);
  // The cents of `first` in units of 2^-shift: below 2^60, as least's are.
  // The cut-off half of a cent below them is no double's (100 * first - 1/2
  // cents is an odd number of half cents not divisible by 25, so no
  // dyadic amount), so 100 * least + addend is above them.
  const std::uint64_t base = whole >= 1000 ? (100 * first) << shift : 0;
  kept_lo_ = 100 * least + money_detail::rounding_addend(shift) - base;
  console::expects(100 * least + money_detail::rounding_addend(shift) >= base);
  std::size_t group_size = 4;
  if (whole >= 1000) {
    prefix = money_detail::put_whole(prefix, first / 1000);
  } else {
    group_size = whole >= 100 ? 3 : whole >= 10 ? 2 : 1;
  }
  groups_ = money_detail::comma_groups.data() + (4 - group_size);
  tail_size_ = group_size + ending_size_;
  prefix_size_ = static_cast<std::size_t>(prefix - prefix_.data());
  return true;
}

void MoneyColumn::keep_at_most(double high) noexcept {
  const std::uint64_t last = lo_ + span_;
  const auto value = [](std::uint64_t bits) { return console::bit_cast<double>(bits); };
  // Within one sign the values follow the bits: up for positive amounts,
  // down for negative ones.
  const bool negative = lo_ >> 63 != 0;
  const std::uint64_t largest = negative ? lo_ : last;
  const std::uint64_t smallest = negative ? last : lo_;
  if (high >= value(largest)) {
    return;  // all of them are at most high
  }
  if (!(high >= value(smallest))) {
    // None is: an interval that holds no price, the one bit pattern of a
    // signalling not-a-number, which no sum yields.
    lo_ = 0x7FF0000000000001;
    span_ = 0;
    return;
  }
  // high lies in the interval, so its bits do too: those from high's on.
  const auto high_bits = console::bit_cast<std::uint64_t>(high);
  if (negative) {
    kept_lo_ += 100 * (high_bits - lo_);
    span_ = last - high_bits;
    lo_ = high_bits;
  } else {
    span_ = high_bits - lo_;
  }
}

std::string money_text(double amount) {
  std::array<char, money_text_max_size> text{};
  const char* const end = write_money_text(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

std::string money_text_exact(double amount) {
  std::array<char, money_text_max_size> text{};
  const char* const end = write_money_text_exact(text.data(), amount);
  return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
}

}  // namespace sell_ladder::table
