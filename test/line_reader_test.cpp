#include "console/line_reader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "redirect.hpp"

namespace sell_ladder {
namespace {

using namespace std::literals;

// All lines of `text`, then "<end>".
std::vector<std::string> lines_of(std::string_view text) {
  LineReader reader(text);
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line) == LineReader::Status::line) {
    lines.push_back(line);
  }
  lines.emplace_back("<end>");
  return lines;
}

TEST(LineReader, SplitsAtEveryKindOfLineBreak) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {"<end>"}},
      {"a", {"a", "<end>"}},
      {"a\n", {"a", "<end>"}},
      {"a\nb\n", {"a", "b", "<end>"}},
      {"a\r\nb\r\n", {"a", "b", "<end>"}},
      {"a\r\nb", {"a", "b", "<end>"}},
      {"a\rb\r", {"a", "b", "<end>"}},
      {"\n\n", {"", "", "<end>"}},
      {"\r\r", {"", "", "<end>"}},
      {"\r\n\r\n", {"", "", "<end>"}},
      {"\n\r", {"", "", "<end>"}},
      {"a\r\r\nb", {"a", "", "b", "<end>"}},
      {"a\0b\n"sv, {"a\0b"s, "<end>"}},
      {" x \t\n", {" x \t", "<end>"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lines_of(c.text), c.lines) << c.text;
  }
}

TEST(LineReader, ReadsLinesLongerThanItsBuffer) {
  const std::string big(3'000'000, 'x');
  const auto lines = lines_of(big + "\r\n" + big);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], big);
}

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

}  // namespace
}  // namespace sell_ladder
