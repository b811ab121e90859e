/*
 * Splits the bytes of a descriptor, or a text given in memory, into lines ended by LF, CR or CR
 * LF. read_line consumes pending_, a view of the current chunk, and calls fill only once it is
 * empty, since a read overwrites the buffer that the view points into. Both the end and an error
 * stick.
 */
#include "dialogue/line_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sell_ladder {
namespace {

constexpr std::size_t read_size = std::size_t{1} << 16;

}  // namespace

LineReader::LineReader(int fd)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(read_size)) {}

LineReader::LineReader(std::string_view text) : text_(text) {}

bool LineReader::fill() {
  if (at_end_ || error_ != 0) {
    return false;
  }
  if (fd_ < 0) {
    pending_ = text_;
    at_end_ = true;
    return !pending_.empty();
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.get(), read_size);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor left non-blocking by whoever opened it: wait for input.
      pollfd ready{fd_, POLLIN, 0};
      // If poll fails for another reason, errno now holds its error, which is what error_ records
      // below.
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) {
        continue;
      }
    }
    if (got < 0) {
      error_ = errno;
      return false;
    }
    if (got == 0) {
      at_end_ = true;
      return false;
    }
    pending_ = std::string_view(buffer_.get(), static_cast<std::size_t>(got));
    return true;
  }
}

LineReader::Status LineReader::read_line(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (pending_.empty() && !fill()) {
      if (error_ != 0) {
        return Status::error;
      }
      // A last line without a line break still counts; the call after it returns end.
      return any ? Status::line : Status::end;
    }
    // The previous line was returned at its CR without waiting for more input, so an LF that
    // follows is dropped here. any stays false, so "a\r\n" gives one line, not two.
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
    line.append(pending_.data(), size);
    any = true;
    if (brk != pending_.end()) {
      after_cr_ = *brk == '\r';
      pending_.remove_prefix(size + 1);
      return Status::line;
    }
    pending_.remove_prefix(size);
  }
}

}  // namespace sell_ladder
