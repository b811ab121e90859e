// The standard calls and their fallbacks (whichever this build uses), held
// to their contracts' examples and to the limits of their ranges. The
// exactness of from_chars and to_chars_fixed on every kind of double is
// tested through their callers (number syntax and money text).

#include "base/std_fallback.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace sell_ladder::base {
namespace {

TEST(StdFallback, BitCastKeepsEveryBit) {
  EXPECT_EQ(bit_cast<std::uint64_t>(1.0), 0x3FF0000000000000U);
  EXPECT_EQ(bit_cast<std::uint64_t>(bit_cast<double>(std::uint64_t{0x8000000000000000})),
            0x8000000000000000U);  // -0.0
  EXPECT_EQ(bit_cast<std::uint64_t>(std::numeric_limits<double>::denorm_min()), 1U);
}

TEST(StdFallback, MakeBufferGivesTheRoomAskedFor) {
  // Every byte of the room written and read back: a short buffer is an
  // overflow that AddressSanitizer reports, or a byte that reads back wrong.
  constexpr std::size_t size = 65536;
  const auto buffer = make_buffer(size);
  ASSERT_NE(buffer, nullptr);
  for (std::size_t i = 0; i < size; ++i) {
    buffer[i] = static_cast<char>(i % 251);
  }
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < size; ++i) {
    wrong += buffer[i] != static_cast<char>(i % 251) ? 1U : 0U;
  }
  EXPECT_EQ(wrong, 0U);
}

TEST(StdFallback, FromCharsReadsTheNearestDoubleOrSaysOutOfRange) {
  constexpr double untouched = 42;
  const struct {
    std::string_view text;
    double value;
    std::errc ec;
  } cases[] = {
      {"0.1", 0x1.999999999999ap-4, std::errc{}},
      {"1e400", untouched, std::errc::result_out_of_range},
      {"1e-400", untouched, std::errc::result_out_of_range},
      {"2.5e-324", std::numeric_limits<double>::denorm_min(), std::errc{}},
      {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min(), std::errc{}},
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), std::errc{}},
      {"1.7976931348623159e308", untouched, std::errc::result_out_of_range},
      {"0", 0, std::errc{}},
      {"12.", 12, std::errc{}},
  };
  for (const auto& c : cases) {
    double value = untouched;
    const auto read = from_chars(c.text.data(), c.text.data() + c.text.size(), value);
    EXPECT_EQ(read.ec, c.ec) << c.text;
    EXPECT_EQ(read.ptr, c.text.data() + c.text.size()) << c.text;
    EXPECT_EQ(bit_cast<std::uint64_t>(value), bit_cast<std::uint64_t>(c.value)) << c.text;
  }
}

TEST(StdFallback, ToCharsFixedRoundsTheExactValueToEven) {
  const struct {
    double value;
    std::string_view text;
  } cases[] = {
      {0.125, "0.12"}, {0.375, "0.38"}, {2.675, "2.67"},   {1e20, "100000000000000000000.00"},
      {-0.5, "-0.50"}, {0.0, "0.00"},   {-0.001, "-0.00"},
  };
  for (const auto& c : cases) {
    std::string text(32, '\0');
    const auto wrote = to_chars_fixed(text.data(), text.data() + text.size(), c.value, 2);
    ASSERT_EQ(wrote.ec, std::errc{}) << c.text;
    EXPECT_EQ(std::string_view(text.data(), static_cast<std::size_t>(wrote.ptr - text.data())),
              c.text);
  }
  // Room for exactly the text, and one byte less.
  std::string exact(4, '\0');
  EXPECT_EQ(to_chars_fixed(exact.data(), exact.data() + 4, 1.5, 2).ec, std::errc{});
  EXPECT_EQ(exact, "1.50");
  EXPECT_EQ(to_chars_fixed(exact.data(), exact.data() + 3, 1.5, 2).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace sell_ladder::base
