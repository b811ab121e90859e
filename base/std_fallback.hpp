#pragma once

// Standard calls that some toolchains' libraries lack (the WebAssembly
// build's libc++ 13 has none of them), each with a small fallback chosen by
// the library's own feature-test macro. Where the library has the call, these
// are the call itself; where it does not, the fallback gives the same result,
// and the tests that hold the callers to an independent reference run in
// that build too.

#include <version>  // the feature-test macros below, whatever else is included

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

// The from_chars and to_chars fallbacks call the C library's strtod and %f,
// which are correctly rounded in musl, Emscripten's C library, and not in
// every other one. musl names itself by no macro, so a library without
// std::to_chars anywhere else is refused here rather than built inexact.
#if !defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
#error "no std::to_chars for double, and this C library's strtod and %f are not known to be exact"
#endif

namespace sell_ladder::base {

// std::bit_cast: the bytes of `from` as a `To` of the same size.
//   bit_cast<std::uint64_t>(1.0) -> 0x3FF0000000000000
//   bit_cast<double>(std::uint64_t{0x8000000000000000}) -> -0.0
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled by the copy
  std::memcpy(&to, &from, sizeof(To));
  return to;
#endif
}

// std::make_unique_for_overwrite<char[]>: `size` bytes left uninitialized,
// so that the kernel maps only the pages that get written.
//   make_buffer(65536) -> 64 KiB of storage, its bytes not yet set
inline std::unique_ptr<char[]> make_buffer(std::size_t size) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<char[]>(size);
#else
  return std::unique_ptr<char[]>(new char[size]);  // NOLINT(modernize-make-unique): no value-init
#endif
}

// std::from_chars for a double, as the caller uses it: [first, last) is a
// decimal numeral (digits, one optional point, an optional exponent; no sign,
// no hexadecimal form). Rounds to the nearest double, exact ties to even.
// ec is result_out_of_range, with `value` untouched, when the magnitude is
// past the largest double or below the smallest subnormal.
//   "0.1" -> 0x1.999999999999ap-4      "1e400" -> result_out_of_range
//   "2.5e-324" -> 0x0.0000000000001p-1022 (the smallest subnormal)
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  // The C library's strtod is correctly rounded in musl, the only library
  // this path serves; it needs its text to end in NUL.
  const std::string text(first, last);
  assert(text.find_first_of("xXpP") == std::string::npos);  // no hexadecimal form
  char* end = nullptr;
  errno = 0;
  const double result = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) {
    return {first, std::errc::invalid_argument};
  }
  // strtod also says ERANGE for a subnormal result, which is in range.
  if (errno == ERANGE && (std::isinf(result) || result == 0)) {
    return {first + used, std::errc::result_out_of_range};
  }
  value = result;
  return {first + used, std::errc{}};
#endif
}

// std::to_chars for a double in fixed notation with `precision` decimals:
// the exact value of the double rounded to that many places, exact ties to
// even, with no grouping and a "-" for a negative value. ec is
// value_too_large when it does not fit in [first, last).
//   (0.125, 2) -> "0.12"     (2.675, 2) -> "2.67"     (1e20, 2) -> "100000000000000000000.00"
inline std::to_chars_result to_chars_fixed(char* first, char* last, double value, int precision) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, std::chars_format::fixed, precision);
#else
  // The C library's %f is exact, ties to even, in musl, the only library
  // this path serves.
  const int size = std::snprintf(nullptr, 0, "%.*f", precision, value);
  assert(size > 0);
  if (size > last - first) {
    return {last, std::errc::value_too_large};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", precision, value);
  std::copy_n(text.data(), text.size(), first);
  return {first + size, std::errc{}};
#endif
}

}  // namespace sell_ladder::base
