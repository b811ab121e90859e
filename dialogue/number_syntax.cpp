#include "dialogue/number_syntax.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "base/std_fallback.hpp"
#include "text/number_characters.hpp"

namespace sell_ladder::dialogue {
namespace {

bool is_space(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// True if `text` is `word` in any mix of upper and lower case.
bool equals_word(std::string_view text, std::string_view word) noexcept {
  return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The grammar over the mapped, trimmed text, gathering the digits, the point
// and the exponent (without underscores) for the conversion.
class Scanner {
 public:
  Scanner(std::string_view text, std::size_t offset) : text_(text), offset_(offset) {}

  // A digit run with single underscores between digits; returns its length.
  std::size_t digits() {
    std::size_t count = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (is_digit(c)) {
        clean_.push_back(c);
        ++count;
        ++at_;
      } else if (c == '_' && count > 0 && at_ + 1 < text_.size() && is_digit(text_[at_ + 1])) {
        ++at_;
      } else {
        break;
      }
    }
    return count;
  }

  bool take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool take_either(char a, char b) { return take(a) || take(b); }

  bool done() const noexcept { return at_ == text_.size(); }
  char peek() const noexcept { return text_[at_]; }
  std::size_t at() const noexcept { return at_; }
  std::string_view rest() const noexcept { return text_.substr(at_); }
  std::string& clean() noexcept { return clean_; }

  // The error for the character where scanning stopped (or for the end).
  NumberRead error_here() const {
    const std::size_t position = offset_ + at_ + 1;
    if (done()) {
      return {0, NumberError::missing_digit, position};
    }
    const char c = peek();
    if (is_space(c)) {
      return {0, NumberError::space_inside, position};
    }
    if (c == '_') {
      return {0, NumberError::misplaced_underscore, position};
    }
    return {0, NumberError::bad_character, position};
  }

 private:
  std::string_view text_;
  std::size_t offset_;
  std::size_t at_ = 0;
  std::string clean_;
};

// Saturating decimal value of a digit run, enough to tell huge from tiny.
std::int64_t saturated(std::string_view digits) noexcept {
  constexpr std::int64_t limit = std::int64_t{1} << 40;
  std::int64_t value = 0;
  for (const char c : digits) {
    value = std::min(limit, value * 10 + (c - '0'));
  }
  return value;
}

}  // namespace

NumberRead read_number(std::string_view answer) {
  const std::string mapped = text::map_to_ascii(answer);
  const std::string_view all = mapped;
  const auto first = std::find_if_not(all.begin(), all.end(), is_space);
  if (first == all.end()) {
    return {0, NumberError::empty, 0};
  }
  const auto last = std::find_if_not(all.rbegin(), all.rend(), is_space).base();
  const auto offset = static_cast<std::size_t>(first - all.begin());
  Scanner scan(std::string_view(&*first, static_cast<std::size_t>(last - first)), offset);

  const bool negative = scan.take('-');
  if (!negative) {
    scan.take('+');
  }
  const auto sign = [negative](double magnitude) {
    return NumberRead{negative ? -magnitude : magnitude, NumberError::none, 0};
  };
  if (equals_word(scan.rest(), "inf") || equals_word(scan.rest(), "infinity")) {
    return sign(std::numeric_limits<double>::infinity());
  }
  if (equals_word(scan.rest(), "nan")) {
    return sign(std::numeric_limits<double>::quiet_NaN());
  }

  const std::size_t whole = scan.digits();
  std::size_t fraction = 0;
  if (scan.take('.')) {
    scan.clean().push_back('.');
    fraction = scan.digits();
  }
  if (whole + fraction == 0) {
    return scan.error_here();
  }
  const std::size_t mantissa_end = scan.clean().size();
  std::int64_t exponent = 0;
  if (scan.take_either('e', 'E')) {
    scan.clean().push_back('e');
    const bool exponent_negative = scan.take('-');
    if (exponent_negative) {
      scan.clean().push_back('-');
    } else {
      scan.take('+');
    }
    const std::size_t exponent_start = scan.clean().size();
    if (scan.digits() == 0) {
      return scan.error_here();
    }
    exponent = saturated(std::string_view(scan.clean()).substr(exponent_start));
    if (exponent_negative) {
      exponent = -exponent;
    }
  }
  if (!scan.done()) {
    return scan.error_here();
  }

  const std::string& clean = scan.clean();
  double magnitude = 0;
  const auto converted = base::from_chars(clean.data(), clean.data() + clean.size(), magnitude);
  assert(converted.ptr == clean.data() + clean.size());
  if (converted.ec == std::errc::result_out_of_range) {
    // Out of range is either past the largest double or below the smallest
    // subnormal; the decimal exponent of the leading nonzero digit tells which.
    const std::string_view mantissa = std::string_view(clean).substr(0, mantissa_end);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_not_of("0.");
    assert(lead != std::string_view::npos);
    const auto lead_exponent = static_cast<std::int64_t>(point) - static_cast<std::int64_t>(lead) -
                               (lead < point ? 1 : 0) + exponent;
    magnitude = lead_exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return sign(magnitude);
}

}  // namespace sell_ladder::dialogue
