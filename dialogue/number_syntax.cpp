#include "dialogue/number_syntax.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <limits>

#include "base/std_fallback.hpp"
#include "text/number_characters.hpp"
#include "text/utf8.hpp"

namespace sell_ladder::dialogue {
namespace {

bool is_space(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The ASCII character that the code point at the front of `text`, which
// must not be empty, reads as.
char front_character(std::string_view text) noexcept {
  assert(!text.empty());
  return text::number_character(text::decode_utf8(text).value);
}

// The answer's characters in turn, each as the ASCII character it reads as
// (text::number_character), and the 1-based position of the current one.
// The answer is read once, front to back, and nothing of it is copied.
class Characters {
 public:
  explicit Characters(std::string_view answer) : rest_(answer) {}

  bool empty() const noexcept { return rest_.empty(); }
  // The current character, or NUL past the end (which no syntax takes).
  char peek() const noexcept { return rest_.empty() ? '\0' : front_character(rest_); }
  // The character after the current one, or NUL past the end.
  char peek_next() const noexcept {
    if (rest_.empty()) {
      return '\0';
    }
    const std::string_view after = rest_.substr(text::decode_utf8(rest_).size);
    return after.empty() ? '\0' : front_character(after);
  }
  // Moves to the next character; not empty().
  void next() noexcept {
    assert(!rest_.empty());
    rest_.remove_prefix(text::decode_utf8(rest_).size);
    ++position_;
  }
  bool take(char c) noexcept {
    if (!rest_.empty() && peek() == c) {
      next();
      return true;
    }
    return false;
  }
  bool take_either(char a, char b) noexcept { return take(a) || take(b); }
  // Whether nothing but white space is left: the answer may end in it.
  bool done() const noexcept {
    Characters ahead = *this;
    while (!ahead.empty() && is_space(ahead.peek())) {
      ahead.next();
    }
    return ahead.empty();
  }
  std::size_t position() const noexcept { return position_; }

 private:
  std::string_view rest_;
  std::size_t position_ = 1;
};

// Whether the rest of the answer is `word` in any mix of upper and lower
// case, then only white space; takes it if so.
bool take_word(Characters& at, std::string_view word) noexcept {
  Characters ahead = at;
  for (const char w : word) {
    const char c = ahead.peek();
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != w) {
      return false;
    }
    ahead.next();
  }
  if (!ahead.done()) {
    return false;
  }
  at = ahead;
  return true;
}

// The error for the character where reading stopped (or for the end).
NumberRead error_at(const Characters& at) noexcept {
  if (at.done()) {
    return {0, NumberError::missing_digit, at.position()};
  }
  const char c = at.peek();
  if (is_space(c)) {
    return {0, NumberError::space_inside, at.position()};
  }
  if (c == '_') {
    return {0, NumberError::misplaced_underscore, at.position()};
  }
  return {0, NumberError::bad_character, at.position()};
}

// A decimal numeral's value as 0.D * 10^exponent, D its significant digits
// (from the first nonzero one) cut to kept_digits, and whether a nonzero
// digit was cut. Halfway between two doubles lies a decimal of at most 767
// significant digits, so a nonzero digit past the kept ones only says on
// which side of such a point the value lies, and a single 1 in its place
// says the same: the numeral keeps what rounding needs in a fixed size,
// however many digits the answer has.
class Significand {
 public:
  static constexpr std::size_t kept_digits = 800;

  // One digit of the whole part or the fraction, in order; `whole` for a
  // digit before the point.
  void add(char digit, bool whole) noexcept {
    assert(is_digit(digit));
    if (count_ == 0 && digit == '0') {
      if (!whole) {
        --exponent_;  // a zero between the point and the first nonzero digit
      }
      return;
    }
    if (whole) {
      ++exponent_;
    }
    if (count_ < kept_digits) {
      digits_[count_++] = digit;
    } else if (digit != '0') {
      cut_nonzero_ = true;
    }
  }

  // Adds `power` to the exponent; |power| is at most exponent_limit.
  void scale(std::int64_t power) noexcept { exponent_ += power; }

  // The magnitude, the nearest double, exact ties to even; +inf past the
  // largest double and 0 below the smallest subnormal.
  double value() const {
    if (count_ == 0) {
      return 0;
    }
    // The leading digit's power of ten: far outside the doubles' range the
    // value is plainly infinite or zero, and the exponent stays short.
    const std::int64_t lead = exponent_ - 1;
    constexpr std::int64_t beyond = 400;  // 10^400 > DBL_MAX, 10^-400 < half the least subnormal
    if (lead > beyond || lead < -beyond) {
      return lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // "d.ddd…[1]e±lead"
    std::array<char, kept_digits + 16> text{};
    std::size_t size = 0;
    text[size++] = digits_[0];
    text[size++] = '.';
    for (std::size_t i = 1; i < count_; ++i) {
      text[size++] = digits_[i];
    }
    if (cut_nonzero_) {
      text[size++] = '1';
    }
    text[size++] = 'e';
    const auto exponent_end = std::to_chars(text.data() + size, text.data() + text.size(), lead);
    assert(exponent_end.ec == std::errc());
    size = static_cast<std::size_t>(exponent_end.ptr - text.data());
    double magnitude = 0;
    const auto converted = base::from_chars(text.data(), text.data() + size, magnitude);
    assert(converted.ptr == text.data() + size);
    if (converted.ec == std::errc::result_out_of_range) {
      return lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return magnitude;
  }

 private:
  std::array<char, kept_digits> digits_{};
  std::size_t count_ = 0;
  std::int64_t exponent_ = 0;
  bool cut_nonzero_ = false;
};

// Saturates a decimal exponent's digits: past this the value is infinite or
// zero whatever the mantissa, and adding the mantissa's own shift (at most
// the answer's length) cannot overflow.
constexpr std::int64_t exponent_limit = std::int64_t{1} << 60;

// A digit run with single underscores between digits, each digit handed to
// `digit`; returns how many digits it had.
template <class Digit>
std::size_t read_digits(Characters& at, Digit&& digit) {
  std::size_t count = 0;
  for (;;) {
    const char c = at.peek();
    if (is_digit(c)) {
      digit(c);
      ++count;
      at.next();
    } else if (c == '_' && count > 0 && is_digit(at.peek_next())) {
      at.next();
    } else {
      return count;
    }
  }
}

}  // namespace

NumberRead read_number(std::string_view answer) {
  Characters at(answer);
  while (!at.empty() && is_space(at.peek())) {
    at.next();
  }
  if (at.empty()) {
    return {0, NumberError::empty, 0};
  }

  const bool negative = at.take('-');
  if (!negative) {
    at.take('+');
  }
  const auto sign = [negative](double magnitude) {
    return NumberRead{negative ? -magnitude : magnitude, NumberError::none, 0};
  };
  if (take_word(at, "inf") || take_word(at, "infinity")) {
    return sign(std::numeric_limits<double>::infinity());
  }
  if (take_word(at, "nan")) {
    return sign(std::numeric_limits<double>::quiet_NaN());
  }

  Significand significand;
  const std::size_t whole = read_digits(at, [&](char d) { significand.add(d, true); });
  std::size_t fraction = 0;
  if (at.take('.')) {
    fraction = read_digits(at, [&](char d) { significand.add(d, false); });
  }
  if (whole + fraction == 0) {
    return error_at(at);
  }
  if (at.take_either('e', 'E')) {
    const bool exponent_negative = at.take('-');
    if (!exponent_negative) {
      at.take('+');
    }
    std::int64_t exponent = 0;
    if (read_digits(at, [&](char d) {
          exponent = exponent >= exponent_limit / 10 ? exponent_limit : exponent * 10 + (d - '0');
        }) == 0) {
      return error_at(at);
    }
    significand.scale(exponent_negative ? -exponent : exponent);
  }
  if (!at.done()) {
    return error_at(at);
  }
  return sign(significand.value());
}

}  // namespace sell_ladder::dialogue
