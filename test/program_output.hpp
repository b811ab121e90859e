#pragma once

// Expected output of whole runs, shared by the dialogue and program tests.

#include <string>

#include "dialogue/site.hpp"

namespace sell_ladder::test {

inline const std::string prompts[] = {
    "What Is The Stocks Ticker? ",
    "How Many Shares Do You Own? ",
    "Cost Per Share? ",
    "Projected Stock Price High Of (eg.$'s 10, 20, 30...)? ",
    "Profit Incremented By How Much (eg.$'s .10, 1, 5)? ",
};

// The first `count` prompts, as a pipe shows them: back to back.
inline std::string prompts_up_to(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += prompts[i];
  }
  return text;
}

// The banner line as written, with its line feeds.
inline const std::string banner = std::string("\nDownload Free @ ") + site_address + "\n";

inline const std::string example_summary =
    "Ticker: ABC - Cost Of 100 Shares @ $10: $1,000.00. Stock Price High Of ~: $12.00. "
    "Incrementing: $1.00";

// Everything the answers abc, 100, 10, 12 and 1 bring to standard output.
inline const std::string example_output = prompts_up_to(5) + banner + "\n" + example_summary +
                                          "\n\n"
                                          "\tSell @ $11.00(+$1.00)\t\tTake: $100.00\n"
                                          "\tSell @ $12.00(+$2.00)\t\tTake: $200.00\n"
                                          "\tSell @ $13.00(+$3.00)\t\tTake: $300.00\n"
                                          "\n" +
                                          example_summary + "\n" + banner;

}  // namespace sell_ladder::test
