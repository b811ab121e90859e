// The standard streams on POSIX systems: file descriptors 0, 1 and 2.

#include <poll.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "console/system.hpp"

namespace sell_ladder::console {
namespace {

// Waits until `fd` is ready for `events`; false if even that fails.
bool wait_until_ready(int fd, short events) noexcept {
  pollfd ready{fd, events, 0};
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

// Writes all of `bytes` to `fd`, waiting for room where needed; 0 or the
// errno value of the write that failed.
int write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      // A descriptor left non-blocking by whoever opened it: wait for room.
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_ready(fd, POLLOUT)) {
        continue;
      }
      return errno;
    }
    if (written == 0) {  // no progress: give up rather than spin
      return EIO;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int descriptor(Stream stream) noexcept {
  switch (stream) {
    case Stream::input: return STDIN_FILENO;
    case Stream::output: return STDOUT_FILENO;
    case Stream::errors: return STDERR_FILENO;
  }
  return -1;
}

}  // namespace

ReadResult read_input(char* buffer, std::size_t capacity) noexcept {
  assert(capacity > 0);
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) {
      return {static_cast<std::size_t>(got), 0};
    }
    if (errno == EINTR) {
      continue;
    }
    // A descriptor left non-blocking by whoever opened it: wait for input.
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_ready(STDIN_FILENO, POLLIN)) {
      continue;
    }
    return {0, errno};
  }
}

int write_output(std::string_view bytes) noexcept { return write_all(STDOUT_FILENO, bytes); }

void write_diagnostic(std::string_view text) noexcept {
  write_all(STDERR_FILENO, text);  // if this fails, there is nowhere left to tell
}

bool is_terminal(Stream stream) noexcept { return ::isatty(descriptor(stream)) == 1; }

bool end_of_input_leaves_line_open() noexcept {
  return is_terminal(Stream::input) && is_terminal(Stream::errors);
}

}  // namespace sell_ladder::console
