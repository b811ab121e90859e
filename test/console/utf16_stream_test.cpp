// The two directions of a UTF-16 console (the Windows console, the page's
// terminal): typed units read as UTF-8 in reads of any size, and UTF-8
// written in pieces cut anywhere.

#include "console/utf16_stream.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sell_ladder::console {
namespace {

TEST(TypedInput, HandsOutTypedUnitsAsUtf8InReadsOfAnySize) {
  const struct {
    std::vector<std::u16string> typed;  // what each console read gave
    std::size_t capacity;               // the size of every read
    std::vector<std::string> reads;     // what the reads hand out, in order
  } cases[] = {
      {{u"ab"}, 1, {"a", "b"}},
      {{u"ab"}, 8, {"ab"}},
      {{u"\u00DF"}, 1, {"\xc3", "\x9f"}},  // a sequence cut between reads
      {{u"a\u20AC\n"}, 2, {"a\xe2", "\x82\xac", "\n"}},
      {{{0xD83D}, {0xDCB0, u'!'}}, 8, {"", "\xf0\x9f\x92\xb0!"}},  // a pair split between reads
      {{u"x", u"yz"}, 1, {"x", "y", "z"}},
  };
  for (const auto& c : cases) {
    TypedInput input;
    std::vector<std::string> reads;
    for (const std::u16string& units : c.typed) {
      EXPECT_TRUE(input.empty());
      input.add(units);
      do {
        std::array<char, 8> buffer{};
        reads.emplace_back(buffer.data(), input.take(buffer.data(), c.capacity));
      } while (!input.empty());
    }
    EXPECT_EQ(reads, c.reads) << c.capacity;
  }
}

TEST(Utf16Output, KeepsASequenceCutBetweenTwoWritesForTheNext) {
  const struct {
    std::vector<std::string_view> writes;
    std::vector<std::u16string> units;  // what each write sends
  } cases[] = {
      {{"a\xc3", "\x9f!"}, {u"a", u"\u00DF!"}},
      {{"\xf0", "\x9f\x92\xb0"}, {u"", {0xD83D, 0xDCB0}}},
      {{"\xf0\x9f", "\x92\xb0"}, {u"", {0xD83D, 0xDCB0}}},
      {{"\xf0\x9f\x92", "\xb0"}, {u"", {0xD83D, 0xDCB0}}},
      {{"\xe2", "\x82", "\xac"}, {u"", u"", u"\u20AC"}},
      {{"\xc3", "a"}, {u"", u"\uFFFDa"}},  // the rest never came
      {{"\xff", "a"}, {u"\uFFFD", u"a"}},  // nothing to wait for
      {{"ab", "c"}, {u"ab", u"c"}},
  };
  for (const auto& c : cases) {
    Utf16Output output;
    std::vector<std::u16string> units;
    units.reserve(c.writes.size());
    for (const std::string_view bytes : c.writes) {
      units.emplace_back(output.units(bytes));
    }
    EXPECT_EQ(units, c.units) << c.writes.front();
  }
}

}  // namespace
}  // namespace sell_ladder::console
