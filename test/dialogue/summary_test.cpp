// The summary line and the banner line.

#include <gtest/gtest.h>

#include <string>

#include "dialogue/site.hpp"
#include "dialogue/summary.hpp"

namespace sell_ladder::dialogue {
namespace {

TEST(SummaryLine, JoinsTheAnswersAndAmounts) {
  EXPECT_EQ(summary_line("abc", "100", "10", "1,000.00", "12.00", "1.00"),
            "\nTicker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: "
            "$12.00. Incrementing: $1.00");
  EXPECT_EQ(summary_line("", " 1_000 ", "1e1", "10,000.00", "nan", "0.10"),
            "\nTicker:  - Cost Of  1_000  Shares @ $1e1: $10,000.00. Stock Price High Of ~: "
            "$nan. Incrementing: $0.10");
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
