#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "base/text_buffer.hpp"

namespace sell_ladder::console {

// Reads lines of any length from standard input.
// A line ends at LF, CRLF or a lone CR, and the break is not part of it.
// After a CR it does not wait to see whether an LF follows: an LF at the
// start of the next read is dropped instead. NUL is an ordinary byte.
class LineReader {
 public:
  enum class Status { line, end, error };

  LineReader();

  // The next line into `line`, in its length and the reader's buffer (a
  // base::TextBuffer grows without a copy). `end` if the input was already at
  // its end (a last line without a break is still a line); `error` if
  // reading failed.
  //   "a\r\nb" -> "a", "b", end     "\r\r" -> "", "", end    "" -> end
  Status read_line(base::TextBuffer& line);

  // The next line, dropped as it is read: read_line's status, in no more
  // memory than the reader's buffer, however long the line.
  //   "a\r\nb" -> line, line, end     "" -> end
  Status skip_line();

  // The errno value of a failed read, or 0.
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  bool fill();
  // read_line into `line`, or skip_line where it is null.
  Status next_line(base::TextBuffer* line);

  std::unique_ptr<char[]> buffer_;
  std::string_view pending_;
  bool after_cr_ = false;
  bool at_end_ = false;
  int error_ = 0;
};

}  // namespace sell_ladder::console
