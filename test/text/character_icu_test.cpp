// The program's own Unicode data held to ICU's answers on every code point.

#include <gtest/gtest.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/character.hpp"
#include "text/unicode_tables.hpp"
#include "text/utf8.hpp"
#include "utf8_of.hpp"

namespace sell_ladder::text {
namespace {

using test::utf8_of;

// Walks U+0000 to U+10FFFF and compares upper case, decimal digit value and White_Space with
// ICU's. Each code point is encoded by utf8_of, upper-cased by ICU through one shared case map,
// and compared as UTF-8 with what full_upper_case gives. Surrogates are left out, as they have no
// well-formed UTF-8 to hand to ICU.
bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

struct CaseMapClose {
  void operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }
};

// ICU's upper case of one code point in the root locale "", as UTF-8.
std::string icu_upper(const UCaseMap* map, char32_t c) {
  const std::string text = utf8_of(c);
  // A full upper case is at most three code points, so at most 12 bytes of UTF-8, and 64 leave
  // ample room.
  std::array<char, 64> upper{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t size = ucasemap_utf8ToUpper(map, upper.data(), upper.size(), text.data(),
                                            static_cast<int32_t>(text.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  return {upper.data(), static_cast<std::size_t>(size)};
}

// Where ICU is of another Unicode version than the tables, some letters'
// cases differ by right (Unicode 16.0 gave U+019B the upper case U+A7DC):
// the test then skips, naming both versions.
TEST(UnicodeTables, AgreeWithIcuOnEveryCodePoint) {
  const std::string_view tables(unicode_tables::unicode_version);
  const std::string_view icu(U_UNICODE_VERSION);
  // The versions as major.minor: ICU writes "15.0", the tables "15.0.0".
  const auto major_minor = [](std::string_view version) {
    const std::size_t dot = version.find('.');
    return version.substr(0, version.find('.', dot == std::string_view::npos ? dot : dot + 1));
  };
  if (major_minor(tables) != major_minor(icu)) {
    GTEST_SKIP() << "ICU is of Unicode " << icu << ", the tables of Unicode " << tables;
  }
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UCaseMap, CaseMapClose> map(ucasemap_open("", 0, &status));
  ASSERT_TRUE(U_SUCCESS(status));
  std::size_t wrong = 0;
  for (char32_t c = 0; c <= 0x10FFFF && wrong < 20; ++c) {
    if (is_surrogate(c)) {
      continue;
    }
    const auto icu_c = static_cast<UChar32>(c);
    const int icu_digit =
        u_charType(icu_c) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(icu_c) : -1;
    const std::string upper = utf8_of(full_upper_case(c));
    const std::string expected_upper = icu_upper(map.get(), c);
    const bool white = u_isUWhiteSpace(icu_c) != 0;
    if (upper != expected_upper || decimal_digit_value(c) != icu_digit ||
        is_white_space(c) != white) {
      ++wrong;
      ADD_FAILURE() << std::hex << "U+" << static_cast<std::uint32_t>(c) << ": upper "
                    << (upper == expected_upper ? "right" : "wrong") << ", digit "
                    << decimal_digit_value(c) << " (ICU " << icu_digit << "), white space "
                    << is_white_space(c) << " (ICU " << white << ")";
    }
  }
}

}  // namespace
}  // namespace sell_ladder::text
