// The summary line, as written, and the banner line.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "console/output.hpp"
#include "console/system_fake.hpp"
#include "dialogue/site.hpp"
#include "dialogue/summary.hpp"

namespace sell_ladder::dialogue {
namespace {

// The summary line as written to standard output.
std::string written(const SummaryLine& line) {
  console::fake::start({});
  console::Output out;
  line.write_to(out);
  out.flush();
  return console::fake::output();
}

TEST(SummaryLine, JoinsTheAnswersAndAmounts) {
  EXPECT_EQ(written({"abc", "100", "10", "1,000.00", "12.00", "1.00"}),
            "\nTicker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: "
            "$12.00. Incrementing: $1.00");
  EXPECT_EQ(written({"", " 1_000 ", "1e1", "10,000.00", "nan", "0.10"}),
            "\nTicker:  - Cost Of  1_000  Shares @ $1e1: $10,000.00. Stock Price High Of ~: "
            "$nan. Incrementing: $0.10");
}

// A ticker longer than the pieces it is upper-cased in, with a character of
// two, three or four bytes (whose upper case may be longer) at every place
// around the end of the first piece: no character is cut, none lost or
// doubled.
TEST(SummaryLine, UpperCasesATickerLongerThanAPieceWhole) {
  const std::size_t piece = SummaryLine::upper_case_piece;
  const struct {
    std::string_view character;
    std::string_view upper;
  } characters[] = {
      {"\u00DF", "SS"}, {"\u01C6", "\u01C4"}, {"\uFB00", "FF"}, {"\U00010428", "\U00010400"}};
  for (const auto& c : characters) {
    for (std::size_t before = piece - 4; before <= piece + 1; ++before) {
      const std::string ticker = std::string(before, 'a') + std::string(c.character) + "b";
      const std::string upper = std::string(before, 'A') + std::string(c.upper) + "B";
      EXPECT_EQ(written({ticker, "1", "2", "2.00", "3.00", "1.00"}),
                "\nTicker: " + upper +
                    " - Cost Of 1 Shares @ $2: $2.00. Stock Price High Of ~: $3.00. "
                    "Incrementing: $1.00")
          << c.character << " after " << before << " bytes";
    }
  }
}

// The banner names the site as a host name: a line of its own, the fixed
// text, then a dotted name of lower-case letters, digits and hyphens.
TEST(BannerLine, NamesTheSiteOnALineOfItsOwn) {
  const std::string banner = banner_line();
  const std::string text = "\nDownload Free @ ";
  ASSERT_EQ(banner.substr(0, text.size()), text);
  const std::string host = banner.substr(text.size());
  EXPECT_EQ(host, site_address);
  EXPECT_NE(host.find('.'), std::string::npos) << host;
  EXPECT_EQ(host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-"), std::string::npos)
      << host;
  EXPECT_NE(host.front(), '.');
  EXPECT_NE(host.back(), '.');
}

}  // namespace
}  // namespace sell_ladder::dialogue
