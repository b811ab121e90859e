// The console layer's POSIX system calls on real descriptors: standard
// input and output of the test process, put on a pipe or /dev/full.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/system.hpp"
#include "redirect.hpp"

namespace sell_ladder::console {
namespace {

TEST(ConsoleSystem, ReadsWritesAndTellsTerminalsApart) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    const test::Redirect pipe_input(STDIN_FILENO, fds[0]);
    ASSERT_EQ(write(fds[1], "abc\n", 4), 4);
    std::string buffer(16, '\0');
    const console::ReadResult got = console::read_input(buffer.data(), buffer.size());
    EXPECT_EQ(got.size, 4U);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(buffer.substr(0, 4), "abc\n");
    close(fds[1]);
    const console::ReadResult end = console::read_input(buffer.data(), buffer.size());
    EXPECT_EQ(end.size, 0U);
    EXPECT_EQ(end.error, 0);
    EXPECT_FALSE(console::is_terminal(console::Stream::input));
    EXPECT_FALSE(console::end_of_input_leaves_line_open());
  }
  close(fds[0]);

  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const test::Redirect to_full(STDOUT_FILENO, full);
  close(full);
  EXPECT_EQ(console::write_output("x\n"), ENOSPC);
  EXPECT_EQ(console::write_output(""), 0);
}

}  // namespace
}  // namespace sell_ladder::console
