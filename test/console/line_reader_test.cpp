// The line reader over the fake system: every kind of line break, the input
// handed over in pieces split at every point, reads that are interrupted,
// would block or fail, and lines longer than the reader's buffer.

#include "console/line_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/system_fake.hpp"

namespace sell_ladder::console {
namespace {

using namespace std::literals;
using Lines = std::vector<std::string>;

// All lines of the input that `script` gives, then "<end>" (or "<error N>").
Lines lines_of(console::fake::Script script) {
  console::fake::start(std::move(script));
  LineReader reader;
  Lines lines;
  base::TextBuffer line;
  LineReader::Status status = LineReader::Status::line;
  while ((status = reader.read_line(line)) == LineReader::Status::line) {
    lines.emplace_back(line.view());
  }
  lines.push_back(status == LineReader::Status::end
                      ? "<end>"
                      : "<error " + std::to_string(reader.error()) + ">");
  return lines;
}

const struct {
  std::string_view text;
  Lines lines;
} line_breaks[] = {
    {"", {"<end>"}},
    {"a", {"a", "<end>"}},  // the input ends mid-line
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

TEST(LineReader, SplitsAtEveryKindOfLineBreak) {
  for (const auto& c : line_breaks) {
    EXPECT_EQ(lines_of({.input = std::string(c.text)}), c.lines) << c.text;
  }
}

// The same input in two reads, split at every point (a CR at the end of one
// read and its LF at the start of the next among them), and a byte a read.
TEST(LineReader, GivesTheSameLinesWhereverTheReadsSplitTheInput) {
  for (const auto& c : line_breaks) {
    for (std::size_t split = 1; split < c.text.size(); ++split) {
      EXPECT_EQ(lines_of({.input = std::string(c.text), .reads = {{split}}}), c.lines)
          << c.text << " split at " << split;
    }
    const std::vector<console::fake::Call> bytes(c.text.size(), {1});
    EXPECT_EQ(lines_of({.input = std::string(c.text), .reads = bytes}), c.lines) << c.text;
  }
}

// skip_line drops a line where read_line would give it: skipping the first
// line, then reading, gives read_line's lines but the first, wherever the
// reads split the input; an input at its end is at its end for both.
TEST(LineReader, SkipsALineWhereItWouldReadOne) {
  for (const auto& c : line_breaks) {
    for (std::size_t split = 1; split <= std::max<std::size_t>(c.text.size(), 1); ++split) {
      console::fake::start({.input = std::string(c.text), .reads = {{split}}});
      LineReader reader;
      Lines lines;
      const LineReader::Status skipped = reader.skip_line();
      base::TextBuffer line;
      LineReader::Status status = skipped;
      while (status == LineReader::Status::line &&
             (status = reader.read_line(line)) == LineReader::Status::line) {
        lines.emplace_back(line.view());
      }
      lines.push_back("<end>");
      Lines expected(c.lines.begin() + (c.lines.size() > 1 ? 1 : 0), c.lines.end());
      EXPECT_EQ(skipped, c.lines.size() > 1 ? LineReader::Status::line : LineReader::Status::end)
          << c.text;
      EXPECT_EQ(lines, expected) << c.text << " split at " << split;
    }
  }
  console::fake::start({.input = "ab", .reads = {{1}, {.error = EIO}}});
  LineReader failing;
  EXPECT_EQ(failing.skip_line(), LineReader::Status::error);
  EXPECT_EQ(failing.error(), EIO);
}

TEST(LineReader, GoesOnAfterAnInterruptedOrBlockedReadAndStopsAtAFailedOne) {
  const struct {
    std::vector<console::fake::Call> reads;
    Lines lines;
    std::size_t waits;
  } cases[] = {
      {{{.error = EINTR}, {2}, {.error = EINTR}}, {"ab", "cd", "<end>"}, 0},
      {{{.error = EAGAIN}, {3}, {.error = EAGAIN}}, {"ab", "cd", "<end>"}, 2},
      {{{3}, {.error = EIO}}, {"ab", "<error " + std::to_string(EIO) + ">"}, 0},
      {{{.error = EBADF}}, {"<error " + std::to_string(EBADF) + ">"}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lines_of({.input = "ab\ncd\n", .reads = c.reads}), c.lines);
    EXPECT_EQ(console::fake::counts().waits, c.waits);
  }
}

// Lines of three million bytes cross the 64 KiB buffer dozens of times. The
// first read's size puts the last x, the CR or the LF of the CRLF between
// them at the end of a read.
TEST(LineReader, ReadsLinesLongerThanItsBuffer) {
  const std::string big(3'000'000, 'x');
  const std::string input = big + "\r\n" + big;
  constexpr std::size_t buffer = std::size_t{1} << 16;
  for (const std::size_t first :
       {big.size() % buffer, (big.size() + 1) % buffer, (big.size() + 2) % buffer}) {
    const Lines lines = lines_of({.input = input, .reads = {{first}}});
    ASSERT_EQ(lines.size(), 3U) << first;
    EXPECT_EQ(lines[0], big);
    EXPECT_EQ(lines[1], big);
    EXPECT_GT(console::fake::counts().reads, 2 * big.size() >> 16);
  }
}

}  // namespace
}  // namespace sell_ladder::console
