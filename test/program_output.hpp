#pragma once

// Expected output of whole runs, shared by the dialogue and program tests.

#include <string>

#include "dialogue/site.hpp"
#include "test/example.hpp"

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
inline const std::string banner = std::string("\nDownload Free @ ") + dialogue::site_address + "\n";

}  // namespace sell_ladder::test
