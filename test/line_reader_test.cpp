/*
 * Feeds whole texts to the line reader and compares the lines that come back, without their line
 * breaks, up to the end. A closing marker in each list shows that reading stopped there and gave
 * no extra line.
 */
#include "console/line_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// A carriage return directly followed by a line feed is one break; in the opposite order they are
// two. So a\r\r\nb gives a, an empty line and b.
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

// The second line has no break after it, so a long unfinished last line is covered too. Size 3 is
// two lines and the marker.
TEST(LineReader, ReadsLinesLongerThanItsBuffer) {
  const std::string big(3'000'000, 'x');
  const auto lines = lines_of(big + "\r\n" + big);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], big);
}

}  // namespace
}  // namespace sell_ladder
