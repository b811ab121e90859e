#pragma once

// A fake system behind console/system.hpp, for the tests (console/
// system_fake.cpp, linked instead of a real system): standard input holds
// chosen bytes, handed out in chosen pieces; each system call can take part
// of what it is given, or fail with EINTR, EAGAIN or any other errno value;
// standard output and errors are kept in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sell_ladder::console::fake {

// What one call of the fake system does: give or take at most `count`
// bytes, or fail with `error` (an errno value) and move nothing.
struct Call {
  std::size_t count = SIZE_MAX;
  int error = 0;
};

struct Script {
  std::string input{};         // all that standard input holds
  std::vector<Call> reads{};   // each read call in turn; past them, reads take all they can
  std::vector<Call> writes{};  // each write call to standard output in turn; past them, all
  // Bytes standard output takes in all; a write past them fails with ENOSPC.
  std::size_t output_room = SIZE_MAX;
  bool terminal = false;  // what is_terminal says of every stream
};

// Starts the streams afresh on `script`.
//   start({.input = "ab\n", .reads = {{1}}}): the first read gives "a", the next "b\n"
void start(Script script);

// What went out on standard output and standard error since start().
const std::string& output();
const std::string& errors();

// How many calls of the system were made since start(): reads of standard
// input, writes to standard output, and waits for a stream that would block.
struct Counts {
  std::size_t reads = 0;
  std::size_t writes = 0;
  std::size_t waits = 0;
};
const Counts& counts();

}  // namespace sell_ladder::console::fake
