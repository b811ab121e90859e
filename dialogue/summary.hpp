#pragma once

#include <string>
#include <string_view>

namespace sell_ladder::dialogue {

// The summary line, starting with its line feed: the ticker upper-cased, the
// shares and cost answers as typed, then the money texts of the total cost,
// the projected high and the step.
//   summary_line("abc", "100", "10", "1,000.00", "12.00", "1.00") ->
//     "\nTicker: ABC - Cost Of 100 Shares @ $10: $1,000.00. "
//     "Stock Price High Of ~: $12.00. Incrementing: $1.00"
std::string summary_line(std::string_view ticker, std::string_view shares, std::string_view cost,
                         std::string_view total_cost_text, std::string_view high_text,
                         std::string_view step_text);

// The banner line, starting with its line feed and naming the download site.
//   banner_line() -> "\nDownload Free @ sell-ladder.example.org" (the built-in site)
std::string banner_line();

}  // namespace sell_ladder::dialogue
