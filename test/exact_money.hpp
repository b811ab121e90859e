#pragma once

// A slow, plainly exact money text used as the reference in tests: the
// double's exact decimal expansion (m * 2^e, or m * 5^k / 10^k), rounded to
// cents on its decimal digits, half to even, then grouped.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/std_fallback.hpp"

namespace sell_ladder::test {

// Decimal digits of a natural number held as base-10^9 limbs, least first.
class Natural {
 public:
  explicit Natural(std::uint64_t value) {
    do {
      limbs_.push_back(static_cast<std::uint32_t>(value % base));
      value /= base;
    } while (value != 0);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % base);
      carry = product / base;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % base));
      carry /= base;
    }
  }

  std::string digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text += std::string(9 - part.size(), '0') + part;
    }
    return text;
  }

 private:
  static constexpr std::uint64_t base = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// The exact decimal value of m * 2^e, as digits D and a scale k with
// m * 2^e = D / 10^k (2^-k = 5^k / 10^k).
struct Decimal {
  std::string digits;
  std::size_t scale = 0;
};
inline Decimal exact_decimal(std::uint64_t m, int e) {
  Natural n(m);
  if (e >= 0) {
    for (; e > 0; --e) {
      n.multiply(2);
    }
    return {n.digits(), 0};
  }
  const auto k = static_cast<std::size_t>(-e);
  for (std::size_t i = 0; i < k; ++i) {
    n.multiply(5);
  }
  return {n.digits(), k};
}

inline std::string exact_money(double amount) {
  if (std::isnan(amount)) {
    return "nan";
  }
  if (std::isinf(amount)) {
    return amount < 0 ? "-inf" : "inf";
  }
  const auto bits = base::bit_cast<std::uint64_t>(amount);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
  }
  const int e = (biased == 0 ? 1 : biased) - 1075;
  const Decimal exact = exact_decimal(m, e);
  std::string whole;
  std::string fraction;
  if (exact.scale == 0) {
    whole = exact.digits;
    fraction = "00";
  } else {
    const std::size_t k = exact.scale;
    std::string digits = exact.digits;  // the value is digits / 10^k
    if (digits.size() <= k) {
      digits.insert(0, k + 1 - digits.size(), '0');
    }
    whole = digits.substr(0, digits.size() - k);
    std::string rest = digits.substr(digits.size() - k) + "00";
    fraction = rest.substr(0, 2);
    const std::string tail = rest.substr(2);
    const std::size_t nonzero_after_five =
        tail.empty() ? std::string::npos : tail.find_first_not_of('0', 1);
    const bool above_half =
        !tail.empty() &&
        (tail[0] > '5' || (tail[0] == '5' && nonzero_after_five != std::string::npos));
    const bool exactly_half =
        !tail.empty() && tail[0] == '5' && nonzero_after_five == std::string::npos;
    const bool odd = (fraction[1] - '0') % 2 == 1;
    if (above_half || (exactly_half && odd)) {
      std::string number = whole + fraction;
      std::size_t i = number.size();
      while (i > 0 && number[i - 1] == '9') {
        number[--i] = '0';
      }
      if (i == 0) {
        number.insert(0, "1");
      } else {
        ++number[i - 1];
      }
      whole = number.substr(0, number.size() - 2);
      fraction = number.substr(number.size() - 2);
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  }
  std::string text = std::signbit(amount) ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) {
      text += ',';
    }
    text += whole[i];
  }
  return text + "." + fraction;
}

}  // namespace sell_ladder::test
