// The standard streams in WebAssembly: a host in JavaScript owns them. In a
// web page it is the page's host (web/host.js); under node it is the
// process's own streams (web/sell-ladder-node.js.in). The host is the object
// Module.sellLadderHost, and this is what each of its calls answers:
//
//   read(bytes, units)  the next input, or a Promise of it (awaited here:
//                     main is suspended meanwhile): a Uint8Array of bytes,
//                     a string of typed text (UTF-16), null at the end of
//                     the input, or {error: code}. `bytes` and `units` say
//                     how much of either this read takes; the rest of a
//                     longer input stays here for the next read, and a
//                     host may ignore them
//   write(stream, bytes)  never a Promise: takes the bytes (stream 1
//                     output, 2 errors), a view of the program's memory
//                     valid only during the call, and returns written (0),
//                     awaitRoom (-1) when the caller should await room()
//                     before writing more, or an error code
//   room()            a Promise that resolves once the host has room again
//                     (awaited here), or nothing for room at once
//   isTerminal(stream), endLeavesLineOpen()   never a Promise: booleans
//
// The read kinds, the error codes and the write results are defined once,
// in console/host_protocol.json, for this file and both hosts. Typed text
// becomes UTF-8 here, by the same conversion as at a Windows console, so a
// lone surrogate becomes bytes that are not UTF-8 and the answer is
// rejected as such.

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <string_view>

#include "console/host_protocol.hpp"
#include "console/system.hpp"
#include "console/utf16_stream.hpp"

namespace sell_ladder::console {
namespace {

using host::HostError;
using host::ReadKind;
using host::WriteResult;

constexpr int number(ReadKind kind) noexcept { return static_cast<int>(kind); }

// clang-format off
// Reads the next input into `bytes` (or, for typed text, its UTF-16 units
// into `units`); returns the count and sets *kind to one of the kinds that
// follow it. What does not fit stays with the host for the next call.
EM_ASYNC_JS(int, host_read, (char* bytes, int capacity, char16_t* units, int unit_capacity,
                             int* kind, int bytes_kind, int text_kind, int end_kind,
                             int error_kind), {
  const host = Module.sellLadderHost;
  let got = Module.sellLadderLeft;
  Module.sellLadderLeft = undefined;
  if (got === undefined) {
    got = await host.read(capacity, unit_capacity);
  }
  const setKind = (value) => { HEAP32[kind >> 2] = value; };
  if (got === null) {
    setKind(end_kind);
    return 0;
  }
  if (typeof got === 'string') {
    const count = Math.min(got.length, unit_capacity);
    for (let i = 0; i < count; ++i) {
      HEAPU16[(units >> 1) + i] = got.charCodeAt(i);
    }
    if (count < got.length) {
      Module.sellLadderLeft = got.substring(count);
    }
    setKind(text_kind);
    return count;
  }
  if (got instanceof Uint8Array) {
    const count = Math.min(got.length, capacity);
    HEAPU8.set(got.subarray(0, count), bytes);
    if (count < got.length) {
      Module.sellLadderLeft = got.subarray(count);
    }
    setKind(got.length === 0 ? end_kind : bytes_kind);
    return count;
  }
  setKind(error_kind);
  return got.error;
});

// Hands `size` bytes at `bytes` to the host for `stream`; a WriteResult or
// a HostError.
EM_JS(int, host_write, (int stream, const char* bytes, size_t size), {
  return Module.sellLadderHost.write(stream, HEAPU8.subarray(bytes, bytes + size));
});

// Waits until the host has room for more output.
EM_ASYNC_JS(void, host_room, (), {
  await Module.sellLadderHost.room();
});

EM_JS(bool, host_is_terminal, (int stream), {
  return !!Module.sellLadderHost.isTerminal(stream);
});

EM_JS(bool, host_end_leaves_line_open, (), {
  return !!Module.sellLadderHost.endLeavesLineOpen();
});
// clang-format on

// The errno value for a host's error code.
int errno_of(int code) noexcept {
  switch (static_cast<HostError>(code)) {
    case HostError::readerGone: return EPIPE;
    case HostError::noSpace: return ENOSPC;
    case HostError::closed: return EBADF;
    case HostError::failed: break;
  }
  return EIO;
}

int stream_number(Stream stream) noexcept {
  switch (stream) {
    case Stream::input: return 0;
    case Stream::output: return 1;
    case Stream::errors: return 2;
  }
  return -1;
}

// Typed text already turned into UTF-8, not yet handed over.
TypedInput& typed_input() {
  static TypedInput input;
  return input;
}

// Hands all of `bytes` for `stream` to the host, then waits for room when
// the host asks and `wait_for_room` allows.
int hand_to_host(Stream stream, std::string_view bytes, bool wait_for_room) noexcept {
  const int code = host_write(stream_number(stream), bytes.data(), bytes.size());
  if (code == static_cast<int>(WriteResult::written)) {
    return 0;
  }
  if (code == static_cast<int>(WriteResult::awaitRoom)) {
    if (wait_for_room) {
      host_room();
    }
    return 0;
  }
  return errno_of(code);
}

}  // namespace

ReadResult read_input(char* buffer, std::size_t capacity) noexcept {
  assert(capacity > 0);
  TypedInput& typed = typed_input();
  while (typed.empty()) {
    std::array<char16_t, 4096> units{};
    int kind = 0;
    const int count =
        host_read(buffer, static_cast<int>(std::min<std::size_t>(capacity, 1U << 30)), units.data(),
                  static_cast<int>(units.size()), &kind, number(ReadKind::bytes),
                  number(ReadKind::text), number(ReadKind::end), number(ReadKind::error));
    switch (static_cast<ReadKind>(kind)) {
      case ReadKind::bytes: return {static_cast<std::size_t>(count), 0};
      case ReadKind::end: return {0, 0};
      case ReadKind::error: return {0, errno_of(count)};
      case ReadKind::text: break;
    }
    typed.add(std::u16string_view(units.data(), static_cast<std::size_t>(count)));
  }
  return {typed.take(buffer, capacity), 0};
}

int write_output(std::string_view bytes) noexcept {
  return hand_to_host(Stream::output, bytes, true);
}

// A diagnostic may be written from anywhere, the out-of-memory handler
// included, which is reached by an indirect call: it never waits.
void write_diagnostic(std::string_view text) noexcept { hand_to_host(Stream::errors, text, false); }

bool is_terminal(Stream stream) noexcept { return host_is_terminal(stream_number(stream)); }

bool end_of_input_leaves_line_open() noexcept { return host_end_leaves_line_open(); }

}  // namespace sell_ladder::console
