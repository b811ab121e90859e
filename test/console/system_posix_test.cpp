// The console layer's POSIX implementation on real descriptors: standard
// input and output of the test process, put on a pipe or /dev/full.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/line_reader.hpp"
#include "console/output.hpp"
#include "console/system.hpp"
#include "redirect.hpp"
#include "table/ladder.hpp"

namespace sell_ladder::console {
namespace {

// A program feeding answers through a pipe waits for each prompt: after a
// lone CR the reader must return without waiting for the next byte.
TEST(LineReader, DoesNotWaitForAnLfAfterACr) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const test::Redirect pipe_input(STDIN_FILENO, fds[0]);
  close(fds[0]);
  ASSERT_EQ(write(fds[1], "abc\r", 4), 4);
  LineReader reader;
  std::string line;
  ASSERT_EQ(reader.read_line(line), LineReader::Status::line);  // would hang if it waited
  EXPECT_EQ(line, "abc");
  ASSERT_EQ(write(fds[1], "\nnext\n", 6), 6);
  close(fds[1]);
  ASSERT_EQ(reader.read_line(line), LineReader::Status::line);
  EXPECT_EQ(line, "next");
  EXPECT_EQ(reader.read_line(line), LineReader::Status::end);
}

TEST(LineReader, ReportsAFailedRead) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const test::Redirect write_end(STDIN_FILENO, fds[1]);  // reading it fails with EBADF
  close(fds[0]);
  close(fds[1]);
  LineReader reader;
  std::string line;
  EXPECT_EQ(reader.read_line(line), LineReader::Status::error);
  EXPECT_NE(reader.error(), 0);
}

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

TEST(Ladder, StopsWhenStandardOutputFails) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const test::Redirect to_full(STDOUT_FILENO, full);
  close(full);
  Output out;                                 // the first block fails
  table::ShowMeTheMoney(1e15, 0, 1, 1, out);  // would be 10^15 rows
  EXPECT_EQ(out.error(), ENOSPC);
}

}  // namespace
}  // namespace sell_ladder::console
