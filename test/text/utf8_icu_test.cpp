// The UTF-8 decoder held to ICU's U8_NEXT on every short byte sequence.

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.hpp"

namespace sell_ladder::text {
namespace {

// Decodes the front of `bytes` with ICU's U8_NEXT: the code point and its
// size, or size 0 where ICU finds the bytes ill-formed.
CodePoint icu_decode(const std::vector<std::uint8_t>& bytes) {
  int32_t at = 0;
  UChar32 c = 0;
  // ICU's macro moves `at` on within its own condition.
  // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions)
  U8_NEXT(bytes.data(), at, static_cast<int32_t>(bytes.size()), c);
  if (c < 0) {
    return {0, 0};
  }
  return {static_cast<char32_t>(c), static_cast<std::size_t>(at)};
}

// Counts (and reports the first few of) the byte sequences on which the
// decoder and ICU disagree.
class DecoderComparison {
 public:
  void compare(const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const CodePoint ours = decode_utf8(text);
    const CodePoint icu = icu_decode(bytes);
    if (ours.size != icu.size || (icu.size != 0 && ours.value != icu.value)) {
      if (++wrong_ <= 10) {
        std::string hex;
        for (const std::uint8_t b : bytes) {
          hex += " " + std::to_string(b);
        }
        ADD_FAILURE() << "bytes" << hex << ": decoded size " << ours.size << ", ICU " << icu.size;
      }
    }
  }
  [[nodiscard]] std::size_t wrong() const { return wrong_; }

 private:
  std::size_t wrong_ = 0;
};

TEST(Utf8, DecodesEverySequenceOfUpToThreeBytesAsIcuDoes) {
  DecoderComparison comparison;
  for (unsigned a = 0; a < 256; ++a) {
    const auto first = static_cast<std::uint8_t>(a);
    comparison.compare({first});
    for (unsigned b = 0; b < 256; ++b) {
      const auto second = static_cast<std::uint8_t>(b);
      comparison.compare({first, second});
      for (unsigned c = 0; c < 256; ++c) {
        comparison.compare({first, second, static_cast<std::uint8_t>(c)});
      }
    }
  }
  EXPECT_EQ(comparison.wrong(), 0U);
}

TEST(Utf8, DecodesEveryLeadByteWithContinuationsAsIcuDoes) {
  // A byte of every kind for the fourth place: ASCII, the edges of the
  // continuation ranges, leads of each length, and bytes that never occur.
  constexpr std::array<std::uint8_t, 19> fourth = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                                   0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                                   0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  DecoderComparison comparison;
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned b = 0x80; b <= 0xBF; ++b) {
      for (unsigned c = 0x80; c <= 0xBF; ++c) {
        for (const std::uint8_t d : fourth) {
          comparison.compare({static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(b),
                              static_cast<std::uint8_t>(c), d});
        }
      }
    }
  }
  EXPECT_EQ(comparison.wrong(), 0U);
}

}  // namespace
}  // namespace sell_ladder::text
