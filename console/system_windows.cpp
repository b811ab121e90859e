// The standard streams on Windows: the standard handles. On a pipe or a file
// the bytes go through unchanged, UTF-8 in and out as on POSIX. At a console,
// text goes through ReadConsoleW and WriteConsoleW as UTF-16, so that typed
// answers and the output are right whatever the console's code page.

#include <windows.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "console/system.hpp"
#include "text/utf16.hpp"

namespace sell_ladder::console {
namespace {

// Typed at the start of a line and followed by Enter, Ctrl+Z ends the input.
constexpr char16_t end_of_input_key = 0x1A;

// Console writes go out in pieces of this many UTF-16 units.
constexpr std::size_t console_piece = 8192;

HANDLE handle_of(Stream stream) noexcept {
  switch (stream) {
    case Stream::input: return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::output: return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::errors: return GetStdHandle(STD_ERROR_HANDLE);
  }
  return nullptr;
}

bool is_open(HANDLE handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool is_console(HANDLE handle) noexcept {
  DWORD mode = 0;
  return is_open(handle) && GetConsoleMode(handle, &mode) != 0;
}

// The errno value for a Windows error, so that diagnostics and their
// causes read the same as on POSIX.
int errno_of(DWORD error) noexcept {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:                           // the reader has gone away
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;  // so Wine says it
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

// Console input already read and turned into UTF-8, not yet handed over.
struct ConsoleInput {
  std::string pending;
  std::size_t taken = 0;
  char16_t high = 0;       // a high surrogate waiting for its pair
  bool line_start = true;  // the next unit read begins a line
  bool ended = false;      // Ctrl+Z ended the input
};

ConsoleInput& console_input() {
  static ConsoleInput input;
  return input;
}

ReadResult read_console(HANDLE handle, char* buffer, std::size_t capacity) {
  ConsoleInput& in = console_input();
  while (in.taken == in.pending.size()) {
    if (in.ended) {
      return {0, 0};
    }
    std::array<char16_t, 4096> units{};
    DWORD got = 0;
    if (ReadConsoleW(handle, units.data(), static_cast<DWORD>(units.size()), &got, nullptr) == 0) {
      return {0, errno_of(GetLastError())};
    }
    const std::u16string_view typed(units.data(), got);
    if (typed.empty() || (in.line_start && typed.front() == end_of_input_key)) {
      in.ended = true;
      return {0, 0};
    }
    in.line_start = typed.back() == u'\n';
    in.pending.clear();
    in.taken = 0;
    append_utf16_as_utf8(in.pending, typed, in.high);
  }
  const std::size_t size = std::min(capacity, in.pending.size() - in.taken);
  std::memcpy(buffer, in.pending.data() + in.taken, size);
  in.taken += size;
  return {size, 0};
}

// Writes UTF-8 to a console as UTF-16. A sequence cut at the end of one
// write waits in `carry` for the rest.
int write_console(HANDLE handle, std::string_view bytes, std::string& carry) {
  std::string text = carry + std::string(bytes);
  std::u16string units;
  const std::size_t used = append_utf8_as_utf16(units, text);
  carry.assign(text, used, std::string::npos);
  std::u16string_view left(units);
  while (!left.empty()) {
    const auto piece = static_cast<DWORD>(std::min(left.size(), console_piece));
    DWORD written = 0;
    if (WriteConsoleW(handle, left.data(), piece, &written, nullptr) == 0) {
      return errno_of(GetLastError());
    }
    if (written == 0) {
      return EIO;
    }
    left.remove_prefix(written);
  }
  return 0;
}

int write_file(HANDLE handle, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), piece, &written, nullptr) == 0) {
      return errno_of(GetLastError());
    }
    if (written == 0) {  // no progress: give up rather than spin
      return EIO;
    }
    bytes.remove_prefix(written);
  }
  return 0;
}

// Writes to the handle of `stream`, a console or not.
int write_stream(Stream stream, std::string_view bytes, std::string& carry) noexcept {
  const HANDLE handle = handle_of(stream);
  if (!is_open(handle)) {
    return EBADF;
  }
  if (!is_console(handle)) {
    return write_file(handle, bytes);
  }
  try {
    return write_console(handle, bytes, carry);
  } catch (...) {  // out of memory for the conversion
    return ENOMEM;
  }
}

}  // namespace

ReadResult read_input(char* buffer, std::size_t capacity) noexcept {
  assert(capacity > 0);
  const HANDLE handle = handle_of(Stream::input);
  if (!is_open(handle)) {
    return {0, EBADF};
  }
  if (is_console(handle)) {
    try {
      return read_console(handle, buffer, capacity);
    } catch (...) {
      return {0, ENOMEM};
    }
  }
  DWORD got = 0;
  const auto size = static_cast<DWORD>(std::min<std::size_t>(capacity, 1U << 30));
  if (ReadFile(handle, buffer, size, &got, nullptr) == 0) {
    const DWORD error = GetLastError();
    // A pipe whose writer has closed it is at its end.
    return error == ERROR_BROKEN_PIPE ? ReadResult{0, 0} : ReadResult{0, errno_of(error)};
  }
  return {got, 0};
}

int write_output(std::string_view bytes) noexcept {
  static std::string carry;
  return write_stream(Stream::output, bytes, carry);
}

void write_diagnostic(std::string_view text) noexcept {
  static std::string carry;
  write_stream(Stream::errors, text, carry);
}

bool is_terminal(Stream stream) noexcept { return is_console(handle_of(stream)); }

// Ctrl+Z is followed by Enter, which has already ended the line.
bool end_of_input_leaves_line_open() noexcept { return false; }

}  // namespace sell_ladder::console
