#include "dialogue/summary.hpp"

#include "dialogue/site.hpp"
#include "text/upper_case.hpp"

namespace sell_ladder::dialogue {

std::string summary_line(std::string_view ticker, std::string_view shares, std::string_view cost,
                         std::string_view total_cost_text, std::string_view high_text,
                         std::string_view step_text) {
  std::string line = "\nTicker: ";
  line += text::upper_case(ticker);
  line += " - Cost Of ";
  line += shares;
  line += " Shares @ $";
  line += cost;
  line += ": $";
  line += total_cost_text;
  line += ". Stock Price High Of ~: $";
  line += high_text;
  line += ". Incrementing: $";
  line += step_text;
  return line;
}

std::string banner_line() { return std::string("\nDownload Free @ ") + site_address; }

}  // namespace sell_ladder::dialogue
