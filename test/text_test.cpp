// UTF-8 checking, upper-casing, quoting for diagnostics, and the summary and
// banner lines.

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/diagnostic.hpp"
#include "dialogue/site.hpp"
#include "dialogue/summary.hpp"
#include "text/upper_case.hpp"
#include "text/utf16.hpp"
#include "text/utf8.hpp"

namespace sell_ladder {
namespace {

using namespace std::literals;

TEST(Utf8, FindsTheFirstMalformedSequence) {
  const struct {
    std::string_view text;
    std::optional<std::size_t> bad;
  } cases[] = {
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"a\0b"sv, std::nullopt},
      {"stra\xc3\x9f"
       "e",
       std::nullopt},
      {"\xf4\x8f\xbf\xbf", std::nullopt},  // U+10FFFF
      {"\xef\xbf\xbf", std::nullopt},      // U+FFFF
      {"a\xff", 1},
      {"\x80", 0},              // stray continuation byte
      {"ab\xc3", 2},            // cut two-byte sequence
      {"\xe2\x82", 0},          // cut three-byte sequence
      {"\xc3\x28", 0},          // continuation missing
      {"\xc0\x80", 0},          // overlong NUL
      {"\xc1\xbf", 0},          // overlong
      {"\xe0\x80\xaf", 0},      // overlong
      {"\xf0\x80\x80\xaf", 0},  // overlong
      {"\xed\xa0\x80", 0},      // encoded surrogate U+D800
      {"\xed\xbf\xbf", 0},      // encoded surrogate U+DFFF
      {"\xf4\x90\x80\x80", 0},  // U+110000
      {"\xf5\x80\x80\x80", 0},
      {"ok\xe2\x82\xac\xfe", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_invalid_utf8(c.text), c.bad) << c.text;
  }
}

TEST(Utf8, DecodesOneCodePoint) {
  const struct {
    std::string_view text;
    char32_t value;
    std::size_t size;
  } cases[] = {
      {"a", U'a', 1},
      {"\xc3\x9f", U'\u00df', 2},
      {"\xe2\x82\xac!", U'\u20ac', 3},
      {"\xf0\x9f\x92\xb0", U'\U0001F4B0', 4},
      {"\xc3", 0, 0},
      {"\xed\xa0\x80", 0, 0},
  };
  for (const auto& c : cases) {
    const CodePoint point = decode_utf8(c.text);
    EXPECT_EQ(point.value, c.value) << c.text;
    EXPECT_EQ(point.size, c.size) << c.text;
  }
}

TEST(Utf16, TurnsConsoleUnitsIntoUtf8) {
  const struct {
    std::vector<std::u16string> reads;  // the units of successive reads
    std::string_view utf8;
    char16_t left_waiting;
  } cases[] = {
      {{u""}, "", 0},
      {{u"a\u00DF"}, "a\xc3\x9f", 0},
      {{u"\u20AC\r\n"}, "\xe2\x82\xac\r\n", 0},
      {{{0xD83D, 0xDCB0}}, "\xf0\x9f\x92\xb0", 0},
      {{{0xD83D}, {0xDCB0, u'!'}}, "\xf0\x9f\x92\xb0!", 0},  // a pair split between reads
      {{{0xD800, u'a'}},
       "\xed\xa0\x80"
       "a",
       0},                              // lone high surrogate
      {{{0xDC00}}, "\xed\xb0\x80", 0},  // lone low surrogate
      {{{0xD800, 0xD801, 0xDC01}}, "\xed\xa0\x80\xf0\x90\x90\x81", 0},
      {{{u'x', 0xDBFF}}, "x", 0xDBFF},  // waits for the next read
  };
  for (const auto& c : cases) {
    std::string out;
    char16_t high = 0;
    for (const std::u16string& units : c.reads) {
      append_utf16_as_utf8(out, units, high);
    }
    EXPECT_EQ(out, c.utf8);
    EXPECT_EQ(high, c.left_waiting);
  }
}

TEST(Utf16, TurnsUtf8IntoConsoleUnits) {
  const struct {
    std::string_view utf8;
    std::u16string units;
    std::size_t taken;
  } cases[] = {
      {"", u"", 0},
      {"a\xc3\x9f", u"a\u00DF", 3},
      {"\xf0\x9f\x92\xb0", {0xD83D, 0xDCB0}, 4},
      {"a\xc3", u"a", 1},  // cut: waits for its last byte
      {"\xe2\x82", u"", 0},
      {"\xf4\x8f\xbf", u"", 0},
      {"\xff!", u"\uFFFD!", 2},          // never UTF-8
      {"\xe0\x80", u"\uFFFD\uFFFD", 2},  // an overlong start cannot be completed
      {"\xed\xa0", u"\uFFFD\uFFFD", 2},  // nor a surrogate
      {"\xf4\x90", u"\uFFFD\uFFFD", 2},  // nor a value past U+10FFFF
      {"\xc3(", u"\uFFFD(", 2},
  };
  for (const auto& c : cases) {
    std::u16string out;
    EXPECT_EQ(append_utf8_as_utf16(out, c.utf8), c.taken) << c.utf8;
    EXPECT_EQ(out, c.units) << c.utf8;
  }
}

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
  // Even where a Turkish locale is installed and chosen, i stays I.
  const char* previous = std::setlocale(LC_ALL, "tr_TR.UTF-8");
  EXPECT_EQ(upper_case("i"), "I");
  if (previous != nullptr) {
    std::setlocale(LC_ALL, "C");
  }
}

TEST(UpperCase, HandlesTextsLongerThanOnePiece) {
  // 20 MiB of two-byte letters crosses the 16 MiB pieces mid-way.
  std::string text;
  std::string expected;
  for (int i = 0; i < 10 << 20; ++i) {
    text += "ä";
    expected += "Ä";
  }
  EXPECT_EQ(upper_case(text), expected);
}

TEST(Quote, EscapesWhatCouldDriveTheTerminal) {
  const struct {
    std::string_view answer;
    std::string_view quoted;
  } cases[] = {
      {"abc", R"("abc")"},
      {"", R"("")"},
      {"a\x1b[2J", R"("a\x1B[2J")"},
      {"\t\r\n", R"("\t\r\n")"},
      {"\0"sv, R"("\x00")"},
      {"\x7f", R"("\x7F")"},
      {"\xc2\x9b", R"("\u009B")"},      // C1 control sequence introducer
      {"\xe2\x80\xae", R"("\u202E")"},  // right-to-left override
      {"\xff", R"("\xFF")"},
      {"say \"hi\" \\", R"("say \"hi\" \\")"},
      {"١٠٠", R"("١٠٠")"},
      {"12345678901234567890123456789012345678901",
       R"("1234567890123456789012345678901234567890...")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quote(c.answer), c.quoted);
  }
}

TEST(SummaryLine, JoinsTheAnswersAndAmounts) {
  EXPECT_EQ(summary_line("abc", "100", "10", "1,000.00", "12.00", "1.00"),
            "\nTicker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: "
            "$12.00. Incrementing: $1.00");
  EXPECT_EQ(summary_line("", " 1_000 ", "1e1", "10,000.00", "nan", "0.10"),
            "\nTicker:  - Cost Of  1_000  Shares @ $1e1: $10,000.00. Stock Price High Of ~: "
            "$nan. Incrementing: $0.10");
  EXPECT_EQ(banner_line(), std::string("\nDownload Free @ ") + site_address);
}

}  // namespace
}  // namespace sell_ladder
