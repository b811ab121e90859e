/*
 * Buffers text in blocks and sends them to a file descriptor or, up to a size limit, to a string
 * in memory. write copies its text in pieces of at most one block, and drain empties the buffer
 * into the target. Once an error is kept, drain throws away what the buffer holds, and flush
 * returns false.
 */
#include "table/output.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

namespace sell_ladder {

Output::Output(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(block_size)) {}

Output::Output(std::string& memory, std::size_t limit)
    : memory_(&memory),
      limit_(limit),
      buffer_(std::make_unique_for_overwrite<char[]>(block_size)) {}

void Output::write(std::string_view text) {
  while (!text.empty()) {
    const std::size_t size = std::min(text.size(), block_size);
    char* at = room(size);
    std::memcpy(at, text.data(), size);
    commit(at + size);
    text.remove_prefix(size);
  }
}

bool Output::flush() {
  drain();
  return !failed();
}

void Output::drain() {
  const char* at = buffer_.get();
  std::size_t left = used_;
  // Reset before the early returns, so a failed drain leaves the buffer empty too.
  used_ = 0;
  if (failed()) {
    return;
  }
  if (memory_ != nullptr) {
    // The subtraction cannot wrap, even if the string is already past the limit. With a limit of
    // 10 and 8 bytes held, 3 more give ENOSPC and nothing is appended.
    if (left > limit_ - std::min(limit_, memory_->size())) {
      error_ = ENOSPC;
      return;
    }
    memory_->append(at, left);
    return;
  }
  while (left > 0) {
    const ssize_t written = ::write(fd_, at, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A descriptor left non-blocking by whoever opened it: wait for room.
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) {
          continue;
        }
      }
      error_ = errno;
      return;
    }
    if (written == 0) {  // no progress: give up rather than spin
      error_ = EIO;
      return;
    }
    at += written;
    left -= static_cast<std::size_t>(written);
  }
}

Output& standard_output() {
  static Output output(STDOUT_FILENO);
  return output;
}

}  // namespace sell_ladder
