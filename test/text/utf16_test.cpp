// UTF-16 to UTF-8 and back, for a Windows console and typed text in a page.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/utf16.hpp"

namespace sell_ladder::text {
namespace {

using namespace std::literals;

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

}  // namespace
}  // namespace sell_ladder::text
