#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dialogue/number_syntax.hpp"
#include "table/ladder.hpp"

namespace sell_ladder {

// The reads of a run, in order, and none for a failure that belongs to no
// read (a failed write).
enum class Question { ticker, shares, cost, high, step, pause, none };

// Everything that ends a run with failure.
struct Failure {
  enum class Kind {
    input_ended,   // end of input where `question`'s line was expected
    read_failed,   // reading standard input failed (`error_number`)
    not_utf8,      // `answer` is not UTF-8; first bad byte at `position` (0-based)
    not_a_number,  // `answer` breaks the number syntax (`number_error`, `position`)
    endless,       // the table would never end (`endless`)
    write_failed,  // writing standard output failed (`error_number`)
  };
  Kind kind = Kind::input_ended;
  Question question = Question::ticker;
  std::string answer{};
  NumberError number_error = NumberError::none;
  std::size_t position = 0;
  EndlessCheck endless{};
  int error_number = 0;
};

// The one-line diagnostic for a failure: "sell-ladder: ", which answer or
// stream, what is wrong and what would be accepted, and a line feed.
//   input_ended at cost -> "sell-ladder: the input ended where the cost per share was expected\n"
std::string diagnostic(const Failure& failure);

// The diagnostic when memory runs out, which ends the run wherever that
// happens, in the same words on every system.
inline constexpr std::string_view out_of_memory_diagnostic = "sell-ladder: out of memory\n";

// An answer quoted for a diagnostic: in double quotes, control characters,
// quotes, backslashes and bytes that are not UTF-8 escaped, and anything past
// the first 40 characters cut to "...".
//   quote("a\x1b[2J") -> "\"a\\x1B[2J\""     quote("\xff") -> "\"\\xFF\""
std::string quote(std::string_view answer);

}  // namespace sell_ladder
