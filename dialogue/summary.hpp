#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/output.hpp"

namespace sell_ladder::dialogue {

// The summary line, starting with its line feed: the ticker upper-cased, the
// shares and cost answers as typed, then the money texts of the total cost,
// the projected high and the step. It is made once of the texts it names,
// which must outlive it, and written as often as it is needed; the ticker is
// upper-cased as it is written, a piece at a time, so writing it takes no
// memory of the answers' length.
//   {"abc", "100", "10", "1,000.00", "12.00", "1.00"} writes
//     "\nTicker: ABC - Cost Of 100 Shares @ $10: $1,000.00. "
//     "Stock Price High Of ~: $12.00. Incrementing: $1.00"
struct SummaryLine {
  std::string_view ticker;
  std::string_view shares;
  std::string_view cost;
  std::string_view total_cost_text;
  std::string_view high_text;
  std::string_view step_text;

  // The ticker is upper-cased in pieces of at most this many bytes, each cut
  // where a character begins: each character's upper case is its own, so the
  // pieces give the whole text's upper case.
  static constexpr std::size_t upper_case_piece = std::size_t{1} << 16;

  void write_to(console::Output& out) const;
};

// The banner line, starting with its line feed and naming the download site.
//   banner_line() -> "\nDownload Free @ sell-ladder.example.org" (the built-in site)
std::string banner_line();

}  // namespace sell_ladder::dialogue
