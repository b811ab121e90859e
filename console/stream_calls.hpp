#pragma once

// How a stream's reads and writes are made again below the seam, the same
// for every system whose calls can be interrupted, would block, or take
// part of what they are given (POSIX, and the fake system of the tests): a
// call interrupted by a signal (EINTR) is made again; one that would block
// (EAGAIN) waits for the stream, then is made again; a write that took part
// of the bytes goes on with the rest. The Windows layer writes through the
// same loop, though its calls are neither interrupted nor blocked.

#include <cassert>
#include <cerrno>
#include <cstddef>
#include <string_view>

#include "console/system.hpp"

namespace sell_ladder::console {

// What one call of the system gave: a count of bytes, or an errno value.
struct CallResult {
  std::size_t count = 0;
  int error = 0;
};

// Writes all of `bytes` (or UTF-16 units, for a console) with `write_some`
// (CallResult(std::basic_string_view<Char>), the count in the same units),
// calling `wait_for_room` (bool(), false if waiting failed) when a write
// would block. Returns 0, or the errno value of the write that failed (EIO
// for a write that took nothing); then some of the bytes may be out.
//   write_some taking 2 bytes a call: write_all("abcde") -> 0 after 3 calls
//   write_some failing with EINTR, then taking all: write_all("ab") -> 0
template <class Char, class WriteSome, class WaitForRoom>
int write_all(std::basic_string_view<Char> bytes, WriteSome write_some, WaitForRoom wait_for_room) {
  while (!bytes.empty()) {
    const CallResult wrote = write_some(bytes);
    if (wrote.error != 0) {
      if (wrote.error == EINTR) {
        continue;
      }
      if ((wrote.error == EAGAIN || wrote.error == EWOULDBLOCK) && wait_for_room()) {
        continue;
      }
      return wrote.error;
    }
    if (wrote.count == 0) {  // no progress: give up rather than spin
      return EIO;
    }
    assert(wrote.count <= bytes.size());
    bytes.remove_prefix(wrote.count);
  }
  return 0;
}

// Reads up to `capacity` bytes into `buffer` with `read_some`
// (CallResult(char*, std::size_t)), again after EINTR, and after
// `wait_for_input` (bool()) when a read would block.
//   read_some failing with EAGAIN, then giving "ab" -> {2, 0}
//   read_some failing with EIO -> {0, EIO}
template <class ReadSome, class WaitForInput>
ReadResult read_some_input(char* buffer, std::size_t capacity, ReadSome read_some,
                           WaitForInput wait_for_input) {
  for (;;) {
    const CallResult got = read_some(buffer, capacity);
    if (got.error == 0) {
      return {got.count, 0};
    }
    if (got.error == EINTR) {
      continue;
    }
    if ((got.error == EAGAIN || got.error == EWOULDBLOCK) && wait_for_input()) {
      continue;
    }
    return {0, got.error};
  }
}

}  // namespace sell_ladder::console
