#pragma once

#include <cassert>

namespace sell_ladder::text {

// Whether the helpers that run on every row check their preconditions:
// SELL_LADDER_CHECK_PRECONDITIONS, a CMake option that the test builds and
// the fuzzers turn on. The programs users run leave it off, because there
// such a check would cost every row of the ladder.
inline constexpr bool preconditions_checked = SELL_LADDER_CHECK_PRECONDITIONS != 0;

// Checks the precondition of a helper on the per-row path where
// preconditions_checked is set, as assert does; compiles to nothing
// elsewhere. The condition must be free of side effects.
constexpr void expects(bool condition) noexcept {
  if constexpr (preconditions_checked) {
    assert(condition);
  }
}

}  // namespace sell_ladder::text
