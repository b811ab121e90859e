// The growing text buffer: what it holds after appends of every size,
// across its growth, after clear() and a move.

#include "base/text_buffer.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

namespace sell_ladder::base {
namespace {

// Appends of 0 to 1,000 bytes, then of 100,000 and of 1,000,000 (each more
// than the room left, so the buffer grows by the append's size and by
// doubling), each piece's bytes different from its neighbours'.
TEST(TextBuffer, HoldsEveryAppendedByteInOrder) {
  TextBuffer buffer;
  std::string expected;
  std::size_t sizes[1'003] = {};
  for (std::size_t i = 0; i <= 1'000; ++i) {
    sizes[i] = i;
  }
  sizes[1'001] = 100'000;
  sizes[1'002] = 1'000'000;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string piece(sizes[i], static_cast<char>('a' + i % 26));
    buffer.append(piece);
    expected += piece;
    ASSERT_EQ(buffer.size(), expected.size());
  }
  EXPECT_EQ(buffer.view(), expected);
}

TEST(TextBuffer, StartsAgainAfterClearAndIsEmptyAfterAMove) {
  TextBuffer buffer;
  EXPECT_EQ(buffer.view(), "");
  buffer.append("first line");
  buffer.clear();
  EXPECT_EQ(buffer.view(), "");
  buffer.append("ab");
  buffer.append("c");
  EXPECT_EQ(buffer.view(), "abc");
  TextBuffer moved = std::move(buffer);
  EXPECT_EQ(moved.view(), "abc");
  // A move leaves it empty, and it takes text again.
  // NOLINTBEGIN(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
  EXPECT_EQ(buffer.view(), "");
  buffer.append("again");
  // NOLINTEND(bugprone-use-after-move,clang-analyzer-cplusplus.Move)
  EXPECT_EQ(buffer.view(), "again");
  moved = std::move(buffer);
  EXPECT_EQ(moved.view(), "again");
}

}  // namespace
}  // namespace sell_ladder::base
