#pragma once

#include <optional>

#include "console/line_reader.hpp"
#include "console/output.hpp"
#include "dialogue/failure.hpp"

namespace sell_ladder::dialogue {

// The whole run: asks the five questions on `out` (each prompt flushed before
// its read), reads each number as soon as it is given, rejects a table that
// would never end, writes banner, summary, table, summary and banner, flushes,
// and reads the closing line. Nothing but prompts reaches `out` before all
// five answers are in. Returns the failure that ended the run, if any.
//   "abc\n100\n10\n12\n1\n\n" -> the three-row table, no failure
//   "abc\n$10\n" -> two prompts, not_a_number at shares
std::optional<Failure> run_dialogue(console::LineReader& in, console::Output& out);

}  // namespace sell_ladder::dialogue
