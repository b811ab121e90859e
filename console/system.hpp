#pragma once

// The program's only contact with the operating system: the three standard
// streams. One implementation per system (system_posix.cpp,
// system_windows.cpp, system_web.cpp), chosen by the build; everything above
// this layer is the same everywhere.
//
// In WebAssembly, read_input and write_output wait for the page by
// suspending the whole call stack (Asyncify), which is instrumented only
// along direct calls: main must reach these two through direct calls alone,
// never through a function pointer, virtual function or std::function.

#include <cstddef>
#include <string_view>

namespace sell_ladder::console {

enum class Stream { input, output, errors };

struct ReadResult {
  std::size_t size = 0;  // bytes read; 0 at the end of the input
  int error = 0;         // an errno value when the read failed, else 0
};

// Reads up to `capacity` > 0 bytes of standard input into `buffer`, waiting
// until at least one byte or the end of the input is there. Each read hands
// over what one line of typing or one chunk of a pipe or file gives.
//   "abc\n" waiting on a pipe -> {4, 0}     at the end -> {0, 0}
ReadResult read_input(char* buffer, std::size_t capacity) noexcept;

// Writes all of `bytes` to standard output, waiting for room where needed.
// Returns 0, or the errno value of the write that failed (EPIPE when the
// reader has gone away, ENOSPC on a full disk); then some of it may be out.
//   write_output("x\n") -> 0     write_output to /dev/full -> ENOSPC
int write_output(std::string_view bytes) noexcept;

// Writes a diagnostic to standard error in one go, as far as that can go;
// there is no one left to tell if it fails.
void write_diagnostic(std::string_view text) noexcept;

// Whether the stream is a terminal (a console) rather than a file or pipe.
//   is_terminal(Stream::input) with input from a file -> false
bool is_terminal(Stream stream) noexcept;

// Whether a diagnostic about the end of the input should start on a line of
// its own: the end was typed at a terminal, and typing it left the cursor
// after the prompt (Ctrl-D on POSIX does; Ctrl+Z and Enter end the line).
//   with input and errors at a POSIX terminal -> true
bool end_of_input_leaves_line_open() noexcept;

}  // namespace sell_ladder::console
