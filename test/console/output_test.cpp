// The buffered output over the fake system: writes that take part of a
// block, are interrupted, would block, or fail, and the error kept after a
// failure.

#include "console/output.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "console/system_fake.hpp"

namespace sell_ladder::console {
namespace {

TEST(Output, WritesEverythingThroughShortInterruptedAndBlockedWrites) {
  using console::fake::Call;
  const std::string text(Output::block_size + 1000, 'y');  // a full block, then a flush
  const struct {
    std::vector<Call> writes;
    std::size_t calls;
    std::size_t waits;
  } cases[] = {
      {{}, 2, 0},
      {{{1}, {7}}, 4, 0},  // short writes: the rest goes out in the next
      {{{.error = EINTR}, {.error = EINTR}}, 4, 0},
      {{{.error = EAGAIN}, {100}, {.error = EAGAIN}}, 5, 2},
  };
  for (const auto& c : cases) {
    console::fake::start({.writes = c.writes});
    Output out;
    out.write(text);
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(console::fake::output(), text);
    EXPECT_EQ(console::fake::counts().writes, c.calls);
    EXPECT_EQ(console::fake::counts().waits, c.waits);
  }
}

TEST(Output, KeepsTheFirstErrorAndDropsWhatFollows) {
  using console::fake::Call;
  const struct {
    console::fake::Script script;
    int error;
    std::size_t written;  // bytes that reached standard output
  } cases[] = {
      {{.writes = {{.error = EPIPE}}}, EPIPE, 0},
      {{.writes = {{10}, {.error = EIO}}}, EIO, 10},  // part of the block is out
      {{.writes = {{0}}}, EIO, 0},                    // a write that takes nothing
      {{.output_room = Output::block_size - 1}, ENOSPC, Output::block_size - 1},
      {{.output_room = Output::block_size}, ENOSPC, Output::block_size},  // the second block
  };
  for (const auto& c : cases) {
    console::fake::start(c.script);
    Output out;
    out.write(std::string(Output::block_size, 'a'));
    out.write("b\n");
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.error(), c.error);
    EXPECT_EQ(console::fake::output().size(), c.written);
    out.write("more");  // dropped: the first error stands
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.error(), c.error);
    EXPECT_EQ(console::fake::output().size(), c.written);
  }
}

}  // namespace
}  // namespace sell_ladder::console
