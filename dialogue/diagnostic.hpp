#pragma once

#include <string>
#include <string_view>

#include "dialogue/failure.hpp"

namespace sell_ladder::dialogue {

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

}  // namespace sell_ladder::dialogue
