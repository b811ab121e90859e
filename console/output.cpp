/*
 * Gathers text in one buffer, which drain hands to write_output when room runs short or flush is
 * called.
 */
#include "console/output.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "base/std_fallback.hpp"
#include "console/system.hpp"

namespace sell_ladder::console {

Output::Output() : buffer_(base::make_buffer(block_size)) {}

void Output::write(std::string_view text) {
  while (!text.empty()) {
    // room takes at most block_size, so longer text goes in pieces.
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
  // Reset even after a failure, so that room still has space for callers that carry on.
  used_ = 0;
  if (failed()) {
    return;
  }
  error_ = console::write_output(std::string_view(at, left));
}

}  // namespace sell_ladder::console
