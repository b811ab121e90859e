// The fake system of the tests (console/system_fake.hpp): the seam's calls
// go through the same retry rules as on POSIX (console/stream_calls.hpp),
// over scripted system calls.

#include "console/system_fake.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <string_view>
#include <utility>

#include "console/stream_calls.hpp"
#include "console/system.hpp"

namespace sell_ladder::console {
namespace {

// The script and the record of what happened under it, shared by all the calls below.
struct State {
  fake::Script script;
  std::size_t taken = 0;  // bytes of the input read so far
  std::string output;
  std::string errors;
  fake::Counts counts;
};

// One state for the whole process, so a test sees what an earlier one left unless it calls start
// first.
State& state() {
  static State fake_state;
  return fake_state;
}

// The scripted call number `n` of `calls`, or one that takes all.
fake::Call call_number(const std::vector<fake::Call>& calls, std::size_t n) {
  return n < calls.size() ? calls[n] : fake::Call{};
}

// Returning true makes the retry loop call again, so a scripted EAGAIN costs one wait and the next
// call takes the next entry.
bool wait() {
  ++state().counts.waits;
  return true;
}

}  // namespace

namespace fake {

void start(Script script) {
  // Clears the counts, the input position and the kept output. References from output(), errors()
  // and counts() stay valid but now show the new run.
  state() = State{};
  state().script = std::move(script);
}

const std::string& output() { return state().output; }

const std::string& errors() { return state().errors; }

const Counts& counts() { return state().counts; }

}  // namespace fake

ReadResult read_input(char* buffer, std::size_t capacity) noexcept {
  assert(capacity > 0);
  return read_some_input(
      buffer, capacity,
      [](char* into, std::size_t room) {
        State& s = state();
        // The count goes up before the outcome is known, so a failing call uses up its entry too.
        const fake::Call call = call_number(s.script.reads, s.counts.reads++);
        if (call.error != 0) {
          return CallResult{0, call.error};
        }
        // With "ab\n" and a first entry of count 1, this gives 1, then 2, then 0, which the caller
        // takes as the end of the input.
        const std::size_t count = std::min({room, call.count, s.script.input.size() - s.taken});
        std::copy_n(s.script.input.data() + s.taken, count, into);
        s.taken += count;
        return CallResult{count, 0};
      },
      wait);
}

int write_output(std::string_view bytes) noexcept {
  return write_all(
      bytes,
      [](std::string_view rest) {
        State& s = state();
        const fake::Call call = call_number(s.script.writes, s.counts.writes++);
        if (call.error != 0) {
          return CallResult{0, call.error};
        }
        // The inner min keeps the unsigned subtraction from wrapping. With output_room 5 and 3
        // bytes out, room is 2: a write of "abc" takes "ab", and the retry for "c" fails with
        // ENOSPC.
        const std::size_t room =
            s.script.output_room - std::min(s.script.output_room, s.output.size());
        if (room == 0) {
          return CallResult{0, ENOSPC};
        }
        const std::size_t count = std::min({rest.size(), call.count, room});
        s.output.append(rest.substr(0, count));
        return CallResult{count, 0};
      },
      wait);
}

// Bypasses the script: diagnostics are neither cut short, failed nor counted.
void write_diagnostic(std::string_view text) noexcept { state().errors.append(text); }

bool is_terminal(Stream /*stream*/) noexcept { return state().script.terminal; }

bool end_of_input_leaves_line_open() noexcept { return state().script.terminal; }

}  // namespace sell_ladder::console
