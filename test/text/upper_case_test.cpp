// Upper-casing the ticker.

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>
#include <string_view>

#include "text/upper_case.hpp"

namespace sell_ladder::text {
namespace {

using namespace std::literals;

TEST(UpperCase, AppliesTheFullRootLocaleMapping) {
  const struct {
    std::string_view text;
    std::string_view upper;
  } cases[] = {
      {"", ""},
      {"abc", "ABC"},
      {"ABC", "ABC"},
      {"straße", "STRASSE"},
      {"ǆ1-", "Ǆ1-"},
      {"ﬁx", "FIX"},             // ligature becomes two letters
      {"ŉ", "ʼN"},               // one character, two in upper case
      {"istanbul", "ISTANBUL"},  // no Turkish dotted I outside Turkish
      {"αβγ ω", "ΑΒΓ Ω"},
      {"a\0b"sv, "A\0B"sv},  // NUL is an ordinary character
      {"42 $ ١٢", "42 $ ١٢"},
      {" x ", " X "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upper_case(c.text), c.upper) << c.text;
  }
}

TEST(UpperCase, IgnoresTheUserLocale) {
  // With a Turkish locale chosen, where the C library's upper case of i
  // is the dotted capital, i stays I. The suite makes the locale where the
  // locales package's source is (test/CMakeLists.txt); skipped without it.
  if (std::setlocale(LC_ALL, "tr_TR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no tr_TR.UTF-8 locale here, nor the locales package's source to make it "
                    "(apt-get install locales)";
  }
  if (std::towupper(L'i') != L'\u0130') {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP()
        << "this C library's tr_TR.UTF-8 has no Turkish upper case (WebAssembly's takes any "
           "name for its one locale)";
  }
  EXPECT_EQ(upper_case("i"), "I");
  std::setlocale(LC_ALL, "C");
}

TEST(UpperCase, MapsALongTextWhole) {
  // 20 MiB of two-byte letters, each to its two-byte capital.
  std::string text;
  std::string expected;
  for (int i = 0; i < 10 << 20; ++i) {
    text += "ä";
    expected += "Ä";
  }
  EXPECT_EQ(upper_case(text), expected);
}

}  // namespace
}  // namespace sell_ladder::text
