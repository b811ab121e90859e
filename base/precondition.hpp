#pragma once

#include <cstdlib>

namespace sell_ladder::base {

// Whether the helpers that run on every row check their preconditions:
// SELL_LADDER_CHECK_PRECONDITIONS, a CMake option that the test builds and
// the fuzzers turn on. The programs users run leave it off, because there
// such a check would cost every row of the ladder.
inline constexpr bool preconditions_checked = SELL_LADDER_CHECK_PRECONDITIONS != 0;

// Checks the precondition of a helper on the per-row path where
// preconditions_checked is set, ending the program with std::abort (a
// sanitizer's or debugger's stack shows where) when it does not hold;
// compiles to nothing elsewhere. The condition must be free of side effects.
constexpr void expects(bool condition) noexcept {
  if constexpr (preconditions_checked) {
    if (!condition) {
      std::abort();
    }
  }
}

}  // namespace sell_ladder::base
