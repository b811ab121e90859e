#include "table/money_text.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "base/precondition.hpp"
#include "base/std_fallback.hpp"

namespace sell_ladder::table {
namespace {

using money_detail::ColumnState;
using money_detail::comma_groups;
using money_detail::put;

// The layout of a double: the sign bit, then the biased exponent, then the
// mantissa's bits after its leading one.
constexpr unsigned mantissa_bits = std::numeric_limits<double>::digits - 1;
constexpr unsigned exponent_bits = 63 - mantissa_bits;
constexpr std::uint64_t mantissa_mask = (std::uint64_t{1} << mantissa_bits) - 1;
constexpr std::uint64_t implicit_bit = std::uint64_t{1} << mantissa_bits;
// The biased exponent of nan and inf.
constexpr unsigned exponent_all_ones = (1U << exponent_bits) - 1;
// The biased exponent of 1.0, which is 2^0.
constexpr unsigned exponent_bias = std::numeric_limits<double>::max_exponent - 1;
static_assert(mantissa_bits == 52 && exponent_bits == 11 && exponent_bias == 1023);

// A double as its fields: for a finite one, |amount| = mantissa * 2^exponent
// exactly.
struct Decoded {
  bool negative;
  bool finite;
  std::uint64_t mantissa;
  int exponent;
};

// Decodes the bits of a double; a subnormal (biased exponent 0) has no
// leading one and the scale of the least normal binade.
//   decode(bits of 1.0) -> mantissa 2^52, exponent -52
//   decode(bits of -0.0) -> negative, mantissa 0, exponent -1074
constexpr Decoded decode(std::uint64_t bits) noexcept {
  const auto biased = static_cast<unsigned>(bits >> mantissa_bits) & exponent_all_ones;
  const std::uint64_t fraction = bits & mantissa_mask;
  const bool normal = biased != 0;
  return {
      .negative = bits >> 63 != 0,
      .finite = biased != exponent_all_ones,
      .mantissa = normal ? fraction | implicit_bit : fraction,
      .exponent = static_cast<int>(normal ? biased : 1) - static_cast<int>(exponent_bias) -
                  static_cast<int>(mantissa_bits),
  };
}
constexpr std::uint64_t bits_of_one = std::uint64_t{exponent_bias} << mantissa_bits;
static_assert(decode(bits_of_one).mantissa == implicit_bit && decode(bits_of_one).exponent == -52);
static_assert(decode(std::uint64_t{1} << 63).negative &&
              decode(std::uint64_t{1} << 63).exponent == -1074);

// "00" "01" ... "99".
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The rounding rule's addend for a shift of 1 to 63: half a unit less one.
constexpr std::uint64_t rounding_addend(unsigned shift) noexcept {
  base::expects(shift >= 1 && shift <= 63);
  // The mask keeps even a shift out of range defined where the check is off.
  return (std::uint64_t{1} << ((shift - 1) & 63U)) - 1;
}

// The rounding rule of money_detail::round_kept, for x < 2^63 itself.
constexpr std::uint64_t shift_rounding_half_even(std::uint64_t x, unsigned shift) noexcept {
  base::expects(shift >= 1 && shift <= 63 && x < (std::uint64_t{1} << 63));
  // Masked as in rounding_addend; a machine's 64-bit shift masks it itself.
  const unsigned by = shift & 63U;
  return (x + rounding_addend(shift) + ((x >> by) & 1U)) >> by;
}

// Writes the two digits of pair < 100 at out; returns the end.
constexpr char* put_pair(char* out, std::uint64_t pair) noexcept {
  base::expects(pair < 100);
  return std::copy_n(&digit_pairs[static_cast<std::size_t>(2 * pair)], 2, out);
}

// Writes a whole number with commas between groups of three; returns the end.
constexpr char* put_whole(char* out, std::uint64_t whole) noexcept {
  // The groups after the leading one, least significant first; a 64-bit
  // number has at most six of them.
  std::array<std::uint32_t, 6> groups{};
  std::size_t count = 0;
  while (whole >= 1000) {
    const std::uint64_t rest = whole / 1000;
    groups[count++] = static_cast<std::uint32_t>(whole - rest * 1000);
    whole = rest;
  }
  if (whole >= 100) {
    out = std::copy_n(&comma_groups[static_cast<std::size_t>(4 * whole + 1)], 3, out);
  } else if (whole >= 10) {
    out = put_pair(out, whole);
  } else {
    *out++ = static_cast<char>('0' + whole);
  }
  for (std::size_t i = count; i > 0; --i) {
    out = std::copy_n(&comma_groups[std::size_t{4} * groups[i - 1]], 4, out);
  }
  return out;
}

// The cents of |amount|, rounded from its exact value, if it is finite and
// they fit in 64 bits (|amount| below about 1.8e17); nothing otherwise.
constexpr std::optional<std::uint64_t> fast_cents(std::uint64_t bits) noexcept {
  // The cents are 100 * mantissa shifted by the exponent, and the bits
  // shifted out decide the rounding.
  const Decoded amount = decode(bits);
  if (!amount.finite) {
    return std::nullopt;
  }
  const std::uint64_t scaled = amount.mantissa * 100;  // below 2^60
  const int e = amount.exponent;
  if (e >= 0) {
    if (e >= 64 || scaled > (std::numeric_limits<std::uint64_t>::max() >> e)) {
      return std::nullopt;
    }
    return scaled << e;
  }
  if (e > -64) {
    return shift_rounding_half_even(scaled, static_cast<unsigned>(-e));
  }
  return 0;  // below 2^-4 cents
}

// The cents of the amount m * 2^-shift, rounded by the rule.
constexpr std::uint64_t cents_of(std::uint64_t m, unsigned shift) noexcept {
  return shift_rounding_half_even(m * 100, shift);
}

// The least mantissa m of the binade (2^52 to 2^53 - 1) whose amount
// m * 2^-shift rounds to at least whole.00; 2^53 if none does.
constexpr std::uint64_t first_reaching(std::uint64_t whole, unsigned shift) noexcept {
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
  // 100 * 2^53 / 2^shift). No mantissa lies on that tie (as
  // ColumnState::kept_lo says), so the first above it is the least that
  // rounds to cents.
  const std::uint64_t m = ((2 * cents - 1) << (shift - 1)) / 100 + 1;
  base::expects(cents_of(m, shift) >= cents && cents_of(m - 1, shift) < cents);
  return m;
}

// The state of the amount whose bits are `bits`, if one holds it (as
// money_detail::refill says which do).
constexpr std::optional<ColumnState> state_of(std::uint64_t bits) noexcept {
  const Decoded amount = decode(bits);
  // The amount is m * 2^-shift. The state's cent_shift is shift - 2, at
  // least 1 for the rounding rule, which takes shifts up to 63: the binades
  // from 2^-11 up to 2^50. Zero, the subnormals, nan and inf lie outside.
  const int shift = -amount.exponent;
  if (shift < 3 || shift > 63) {
    return std::nullopt;
  }
  const auto cent_shift = static_cast<unsigned>(shift - 2);
  const std::uint64_t cents = cents_of(amount.mantissa, cent_shift + 2);
  const std::uint64_t whole = cents / 100;
  if (whole >= money_detail::held_whole_limit) {
    return std::nullopt;
  }
  // The whole parts of the interval: [first, end).
  std::uint64_t first = 0;
  std::uint64_t end = 10;
  std::size_t group_size = 4;
  if (whole >= 1000) {
    first = whole - whole % 1000;
    end = first + 1000;
  } else if (whole >= 100) {
    first = 100;
    end = 1000;
    group_size = 3;
  } else if (whole >= 10) {
    first = 10;
    end = 100;
    group_size = 2;
  } else {
    group_size = 1;
  }
  const std::uint64_t least = first_reaching(first, cent_shift + 2);
  const std::uint64_t past = first_reaching(end, cent_shift + 2);
  base::expects(least <= amount.mantissa && amount.mantissa < past);
  ColumnState state{};
  state.lo = (bits & ~mantissa_mask) + (least - implicit_bit);
  state.span = past - 1 - least;
  state.cent_shift = cent_shift;
  // The cents of `first` in units of 2^-cent_shift: below 2^58, as least's are.
  const std::uint64_t base = whole >= 1000 ? (100 * first) << cent_shift : 0;
  const std::uint64_t kept = 25 * least + rounding_addend(cent_shift);
  base::expects(kept >= base);
  state.kept_lo = kept - base;
  state.groups = comma_groups.data() + (4 - group_size);
  state.group_size = group_size;
  char* prefix = state.prefix.data();
  if (amount.negative) {
    *prefix++ = '-';
  }
  if (whole >= 1000) {
    prefix = put_whole(prefix, first / 1000);
  }
  state.prefix_size = static_cast<std::size_t>(prefix - state.prefix.data());
  return state;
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

}  // namespace

namespace money_detail {

constinit const ColumnState initial_state = *state_of(bits_of_one);
// Every column starts holding the binade of 1.0, which writes 1.00 to 2.00.
static_assert(state_of(bits_of_one)->lo == bits_of_one &&
              state_of(bits_of_one)->span == mantissa_mask);

std::uint64_t refill(ColumnState& state, std::uint64_t offset) noexcept {
  const std::uint64_t bits = state.lo + offset;
  const std::optional<ColumnState> next = state_of(bits);
  if (!next) {
    return offset;
  }
  state = *next;
  return bits - state.lo;
}

void keep_at_most(ColumnState& state, double high) noexcept {
  const std::uint64_t last = state.lo + state.span;
  const auto value = [](std::uint64_t bits) { return base::bit_cast<double>(bits); };
  // Within one sign the values follow the bits: up for positive amounts,
  // down for negative ones.
  const bool negative = state.lo >> 63 != 0;
  const std::uint64_t largest = negative ? state.lo : last;
  const std::uint64_t smallest = negative ? last : state.lo;
  if (high >= value(largest)) {
    return;  // all of them are at most high
  }
  if (!(high >= value(smallest))) {
    // None is: an interval that holds no amount, the one bit pattern of the
    // signalling not-a-number of payload 1, which no arithmetic yields.
    state.lo = (std::uint64_t{exponent_all_ones} << mantissa_bits) | 1U;
    state.span = 0;
    return;
  }
  // high lies in the interval, so its bits do too: those from high's on.
  const auto high_bits = base::bit_cast<std::uint64_t>(high);
  if (negative) {
    state.kept_lo += 25 * (high_bits - state.lo);
    state.span = last - high_bits;
    state.lo = high_bits;
  } else {
    state.span = high_bits - state.lo;
  }
}

char* write_unheld_whole(char* out, std::uint64_t bits, std::size_t& cent) noexcept {
  const std::optional<std::uint64_t> cents = fast_cents(bits);
  if (!cents) {
    cent = 100;
    return write_money_text_exact(out, base::bit_cast<double>(bits));
  }
  const std::uint64_t whole = *cents / 100;
  *out = '-';
  out += static_cast<std::ptrdiff_t>(bits >> 63);
  cent = static_cast<std::size_t>(*cents - whole * 100);
  return put_whole(out, whole);
}

}  // namespace money_detail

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
      base::to_chars_fixed(plain.data(), plain.data() + plain.size(), std::fabs(amount), 2);
  assert(converted.ec == std::errc{});
  return put_grouped(
      out, std::string_view(plain.data(), static_cast<std::size_t>(converted.ptr - plain.data())));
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
