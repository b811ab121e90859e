#include "dialogue/summary.hpp"

#include "dialogue/printed_text.hpp"
#include "dialogue/site.hpp"
#include "text/upper_case.hpp"

namespace sell_ladder::dialogue {

std::string summary_line(std::string_view ticker, std::string_view shares, std::string_view cost,
                         std::string_view total_cost_text, std::string_view high_text,
                         std::string_view step_text) {
  std::string line = "\n";
  line += printed::summary::ticker;
  line += text::upper_case(ticker);
  line += printed::summary::shares;
  line += shares;
  line += printed::summary::cost;
  line += cost;
  line += printed::summary::total;
  line += total_cost_text;
  line += printed::summary::high;
  line += high_text;
  line += printed::summary::step;
  line += step_text;
  return line;
}

std::string banner_line() {
  std::string line = "\n";
  line += printed::banner;
  line += site_address;
  return line;
}

}  // namespace sell_ladder::dialogue
