#include "table/money_text.hpp"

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

char* write_unheld_whole(char* out, std::uint64_t bits, std::size_t& cent) noexcept {
  std::uint64_t cents = 0;
  const auto amount = console::bit_cast<double>(bits);
  if (!money_detail::fast_cents(bits, cents)) {
    cent = 100;
    return write_money_text_exact(out, amount);
  }
  const std::uint64_t whole = cents / 100;
  *out = '-';
  out += static_cast<std::ptrdiff_t>(bits >> 63);
  cent = static_cast<std::size_t>(cents - whole * 100);
  return money_detail::put_whole(out, whole);
}

namespace {

constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t implicit_bit = std::uint64_t{1} << 52;

// The cents of the amount m * 2^-shift, rounded by the rule.
std::uint64_t cents_of(std::uint64_t m, unsigned shift) noexcept {
  return money_detail::shift_rounding_half_even(m * 100, shift);
}

// The least mantissa m of the binade (2^52 to 2^53 - 1) whose amount
// m * 2^-shift rounds to at least whole.00; 2^53 if none does.
std::uint64_t first_reaching(std::uint64_t whole, unsigned shift) noexcept {
  const std::uint64_t least = implicit_bit;
  const std::uint64_t most = 2 * implicit_bit - 1;
  const std::uint64_t cents = 100 * whole;
  if (cents_of(least, shift) >= cents) {
    return least;
  }
  if (cents_of(most, shift) < cents) {
    return most + 1;
  }
  // So the binade reaches whole - 0.005, at m = (cents - 1/2) * 2^shift / 100,
  // whose numerator is below 2^64 (cents is at most the binade's own, about
  // 100 * 2^53 / 2^shift). That m is never a whole number: 2 * cents - 1 is
  // odd and not divisible by 25. So no mantissa lies on the tie, and the
  // first above it is the least that rounds to cents.
  const std::uint64_t m = ((2 * cents - 1) << (shift - 1)) / 100 + 1;
  console::expects(cents_of(m, shift) >= cents && cents_of(m - 1, shift) < cents);
  return m;
}

}  // namespace

std::uint64_t MoneyColumn::refill(std::uint64_t offset) noexcept {
  const std::uint64_t bits = lo_ + offset;
  const std::uint64_t unheld = offset;
  // Binades where the amount is m * 2^-shift with shift 3 to 63: from 2^-11
  // up to 2^50 (about 1.1e15), and there whole parts below 10^15. Above,
  // whole parts are 10^15 and more; below, amounts are 0.00.
  const auto biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
  if (biased <= 1011 || biased >= 1073) {
    return unheld;
  }
  const unsigned shift = 1075 - biased;
  const std::uint64_t binade = bits & ~fraction_mask;  // its first bit pattern
  const std::uint64_t mantissa = (bits & fraction_mask) | implicit_bit;
  const std::uint64_t cents = cents_of(mantissa, shift);
  const std::uint64_t whole = cents / 100;
  if (whole >= 1'000'000'000'000'000) {
    return unheld;  // its prefix would not fit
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
  const std::uint64_t least = first_reaching(first, shift);
  const std::uint64_t past = first_reaching(end, shift);
  console::expects(least <= mantissa && mantissa < past);
  lo_ = binade + (least - implicit_bit);
  span_ = past - 1 - least;
  cent_shift_ = shift - 2;
  char* prefix = prefix_.data();
  *prefix = '-';
  prefix += static_cast<std::ptrdiff_t>(bits >> 63);
  // The cents of `first` in units of 2^-cent_shift_: below 2^58, as least's
  // are. The cut-off half of a cent below them is no double's (100 * first
  // - 1/2 cents is an odd number of half cents not divisible by 25, so no
  // dyadic amount), so 25 * least + addend is above them.
  const std::uint64_t base = whole >= 1000 ? (100 * first) << cent_shift_ : 0;
  kept_lo_ = 25 * least + money_detail::rounding_addend(cent_shift_) - base;
  console::expects(25 * least + money_detail::rounding_addend(cent_shift_) >= base);
  std::size_t group_size = 4;
  if (whole >= 1000) {
    prefix = money_detail::put_whole(prefix, first / 1000);
  } else {
    group_size = whole >= 100 ? 3 : whole >= 10 ? 2 : 1;
  }
  groups_ = money_detail::comma_groups.data() + (4 - group_size);
  tail_size_ = group_size + ending_size_;
  prefix_size_ = static_cast<std::size_t>(prefix - prefix_.data());
  return bits - lo_;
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
    kept_lo_ += 25 * (high_bits - lo_);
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
