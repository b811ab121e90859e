// The standard streams on POSIX systems: file descriptors 0, 1 and 2.

#include <poll.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>

#include "console/stream_calls.hpp"
#include "console/system.hpp"

namespace sell_ladder::console {
namespace {

// Waits until `fd` is ready for `events`; false if even that fails.
bool wait_until_ready(int fd, short events) noexcept {
  pollfd ready{fd, events, 0};
  return ::poll(&ready, 1, -1) >= 0 || errno == EINTR;
}

// One write(2) of `bytes` to `fd`.
CallResult write_once(int fd, std::string_view bytes) noexcept {
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  return written < 0 ? CallResult{0, errno} : CallResult{static_cast<std::size_t>(written), 0};
}

// Writes all of `bytes` to `fd`; a descriptor left non-blocking by whoever
// opened it is waited for.
int write_all_to(int fd, std::string_view bytes) noexcept {
  return write_all(
      bytes, [fd](std::string_view rest) { return write_once(fd, rest); },
      [fd] { return wait_until_ready(fd, POLLOUT); });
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
  return read_some_input(
      buffer, capacity,
      [](char* into, std::size_t room) {
        const ssize_t got = ::read(STDIN_FILENO, into, room);
        return got < 0 ? CallResult{0, errno} : CallResult{static_cast<std::size_t>(got), 0};
      },
      // A descriptor left non-blocking by whoever opened it: wait for input.
      [] { return wait_until_ready(STDIN_FILENO, POLLIN); });
}

int write_output(std::string_view bytes) noexcept { return write_all_to(STDOUT_FILENO, bytes); }

void write_diagnostic(std::string_view text) noexcept {
  write_all_to(STDERR_FILENO, text);  // if this fails, there is nowhere left to tell
}

bool is_terminal(Stream stream) noexcept { return ::isatty(descriptor(stream)) == 1; }

bool end_of_input_leaves_line_open() noexcept {
  return is_terminal(Stream::input) && is_terminal(Stream::errors);
}

}  // namespace sell_ladder::console
