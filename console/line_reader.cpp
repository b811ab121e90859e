/*
 * Splits standard input into lines, reading up to 64 KiB at a time. Both public calls go through
 * next_line, which takes bytes from pending_, a view into buffer_, and calls fill only once that
 * view is empty, because a read overwrites the bytes it shows.
 */
#include "console/line_reader.hpp"

#include <algorithm>

#include "base/std_fallback.hpp"
#include "console/system.hpp"

namespace sell_ladder::console {
namespace {

constexpr std::size_t read_size = std::size_t{1} << 16;

}  // namespace

LineReader::LineReader() : buffer_(base::make_buffer(read_size)) {}

bool LineReader::fill() {
  // Both states last: after the end or an error, no further read is made.
  if (at_end_ || error_ != 0) {
    return false;
  }
  const console::ReadResult got = console::read_input(buffer_.get(), read_size);
  if (got.error != 0) {
    error_ = got.error;
    return false;
  }
  if (got.size == 0) {
    at_end_ = true;
    return false;
  }
  pending_ = std::string_view(buffer_.get(), got.size);
  return true;
}

LineReader::Status LineReader::read_line(base::TextBuffer& line) {
  line.clear();
  return next_line(&line);
}

LineReader::Status LineReader::skip_line() { return next_line(nullptr); }

LineReader::Status LineReader::next_line(base::TextBuffer* line) {
  bool any = false;
  for (;;) {
    if (pending_.empty() && !fill()) {
      // An error wins over a partial line, whose text so far stays in `line`.
      if (error_ != 0) {
        return Status::error;
      }
      return any ? Status::line : Status::end;
    }
    // Comes before `any` is set, so a CRLF split between reads opens no extra line: "a\r", then
    // "\n" and the end, gives "a", then end.
    if (after_cr_) {
      after_cr_ = false;
      if (pending_.front() == '\n') {
        pending_.remove_prefix(1);
        continue;
      }
    }
    const auto brk = std::find_if(pending_.begin(), pending_.end(),
                                  [](char c) { return c == '\n' || c == '\r'; });
    const auto size = static_cast<std::size_t>(brk - pending_.begin());
    if (line != nullptr) {
      line->append(pending_.substr(0, size));
    }
    any = true;
    if (brk != pending_.end()) {
      after_cr_ = *brk == '\r';
      pending_.remove_prefix(size + 1);
      return Status::line;
    }
    pending_.remove_prefix(size);
  }
}

}  // namespace sell_ladder::console
