#include "table/money_text.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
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

bool MoneyColumn::start_binade(std::uint64_t bits, std::uint64_t& cents) noexcept {
  if (!money_detail::fast_cents(bits, cents)) {
    return false;
  }
  const auto biased = static_cast<unsigned>((bits >> 52) & 0x7FF);
  if (biased > 1011 && biased < 1075) {  // -64 < e < 0: fast_cents shifts right
    top_ = bits >> 52;
    shift_ = 1075 - biased;
    mantissa_offset_ = (top_ << 52) - (std::uint64_t{1} << 52);
    fraction_mask_ = (std::uint64_t{1} << shift_) - 1;
    rounding_addend_ = money_detail::rounding_addend(shift_);
    negative_ = static_cast<std::ptrdiff_t>(bits >> 63);
  }
  return true;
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
