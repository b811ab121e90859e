#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/precondition.hpp"

namespace sell_ladder::console {

// A block-buffered writer to standard output.
// After the first failed write it drops everything and keeps the error, so a
// caller can go on and check failed() where it matters.
class Output {
 public:
  // Size of the buffer, and so of the blocks written to a descriptor.
  static constexpr std::size_t block_size = std::size_t{1} << 18;

  Output();

  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  Output(Output&&) = delete;
  Output& operator=(Output&&) = delete;
  ~Output() = default;  // unflushed bytes are dropped: flush() and check it

  // Returns room for `size` <= block_size bytes, flushing first if needed;
  // commit(end) then keeps what was written up to `end`.
  char* room(std::size_t size) {
    base::expects(size <= block_size);
    if (block_size - used_ < size) {
      drain();
    }
    return buffer_.get() + used_;
  }
  void commit(const char* end) noexcept {
    base::expects(end >= buffer_.get() + used_ && end <= buffer_.get() + block_size);
    used_ = static_cast<std::size_t>(end - buffer_.get());
  }

  // Appends any amount of text.
  void write(std::string_view text);

  // Writes out the buffer; false when this or an earlier write failed.
  bool flush();

  [[nodiscard]] bool failed() const noexcept { return error_ != 0; }
  // The errno value of the first failed write, or 0.
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  void drain();

  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace sell_ladder::console
