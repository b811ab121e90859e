// The line reader over the POSIX system on a real pipe as standard input.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "console/line_reader.hpp"
#include "redirect.hpp"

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
  base::TextBuffer line;
  ASSERT_EQ(reader.read_line(line), LineReader::Status::line);  // would hang if it waited
  EXPECT_EQ(line.view(), "abc");
  ASSERT_EQ(write(fds[1], "\nnext\n", 6), 6);
  close(fds[1]);
  ASSERT_EQ(reader.read_line(line), LineReader::Status::line);
  EXPECT_EQ(line.view(), "next");
  EXPECT_EQ(reader.read_line(line), LineReader::Status::end);
}

TEST(LineReader, ReportsAFailedRead) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const test::Redirect write_end(STDIN_FILENO, fds[1]);  // reading it fails with EBADF
  close(fds[0]);
  close(fds[1]);
  LineReader reader;
  base::TextBuffer line;
  EXPECT_EQ(reader.read_line(line), LineReader::Status::error);
  EXPECT_NE(reader.error(), 0);
}

}  // namespace
}  // namespace sell_ladder::console
