#include "dialogue/summary.hpp"

#include "dialogue/site.hpp"
#include "text/upper_case.hpp"

namespace sell_ladder {

std::string summary_line(std::string_view ticker, std::string_view shares, std::string_view cost,
                         std::string_view valuecost, std::string_view stopfloatstr,
                         std::string_view incrementfloatstr) {
  std::string line = "\nTicker: ";
  line += upper_case(ticker);
  line += " - Cost Of ";
  line += shares;
  line += " Shares @ $";
  line += cost;
  line += ": $";
  line += valuecost;
  line += ". Stock Price High Of ~: $";
  line += stopfloatstr;
  line += ". Incrementing: $";
  line += incrementfloatstr;
  return line;
}

std::string banner_line() { return std::string("\nDownload Free @ ") + site_address; }

}  // namespace sell_ladder
