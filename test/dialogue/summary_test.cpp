// The summary line and the banner line.

#include <gtest/gtest.h>

#include <string>

#include "dialogue/site.hpp"
#include "dialogue/summary.hpp"

namespace sell_ladder {
namespace {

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
