// The standard streams on Windows: the standard handles. On a pipe or a file
// the bytes go through unchanged, UTF-8 in and out as on POSIX. At a console,
// text goes through ReadConsoleW and WriteConsoleW as UTF-16, so that typed
// answers and the output are right whatever the console's code page.

#include <windows.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <string_view>

#include "console/stream_calls.hpp"
#include "console/system.hpp"
#include "console/utf16_stream.hpp"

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
  TypedInput typed;
  bool line_start = true;  // the next unit read begins a line
  bool ended = false;      // Ctrl+Z ended the input
};

ConsoleInput& console_input() {
  static ConsoleInput input;
  return input;
}

ReadResult read_console(HANDLE handle, char* buffer, std::size_t capacity) {
  ConsoleInput& in = console_input();
  while (in.typed.empty()) {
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
    in.typed.add(typed);
  }
  return {in.typed.take(buffer, capacity), 0};
}

// Never called: a Windows write does not block.
bool no_wait() noexcept { return false; }

// Writes UTF-8 to a console as UTF-16, in pieces of console_piece units.
int write_console(HANDLE handle, std::string_view bytes, Utf16Output& text) {
  const auto write_some = [handle](std::u16string_view left) {
    const auto piece = static_cast<DWORD>(std::min(left.size(), console_piece));
    DWORD written = 0;
    if (WriteConsoleW(handle, left.data(), piece, &written, nullptr) == 0) {
      return CallResult{0, errno_of(GetLastError())};
    }
    return CallResult{written, 0};
  };
  return write_all(text.units(bytes), write_some, no_wait);
}

int write_file(HANDLE handle, std::string_view bytes) noexcept {
  const auto write_some = [handle](std::string_view left) {
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(left.size(), 1U << 30));
    DWORD written = 0;
    if (WriteFile(handle, left.data(), piece, &written, nullptr) == 0) {
      return CallResult{0, errno_of(GetLastError())};
    }
    return CallResult{written, 0};
  };
  return write_all(bytes, write_some, no_wait);
}

// Writes to the handle of `stream`, a console or not.
int write_stream(Stream stream, std::string_view bytes, Utf16Output& text) noexcept {
  const HANDLE handle = handle_of(stream);
  if (!is_open(handle)) {
    return EBADF;
  }
  if (!is_console(handle)) {
    return write_file(handle, bytes);
  }
  try {
    return write_console(handle, bytes, text);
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
  static Utf16Output text;
  return write_stream(Stream::output, bytes, text);
}

void write_diagnostic(std::string_view text) noexcept {
  static Utf16Output units;
  write_stream(Stream::errors, text, units);
}

bool is_terminal(Stream stream) noexcept { return is_console(handle_of(stream)); }

// Ctrl+Z is followed by Enter, which has already ended the line.
bool end_of_input_leaves_line_open() noexcept { return false; }

}  // namespace sell_ladder::console
