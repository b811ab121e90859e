#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "base/precondition.hpp"

namespace sell_ladder::base {

// Text of any length that grows at its end by the C library's realloc. glibc
// moves a large block by remapping its pages rather than copying them, so on
// Linux the text's memory is its length plus the room not yet written, which
// the kernel maps only once it is written. A std::string grows into a new
// block and copies the old one over: for that moment it takes twice the text.
//   TextBuffer t; t.append("ab"); t.append("c"); t.view() -> "abc"
//   t.clear(); t.view() -> ""      (the room stays for the next text)
class TextBuffer {
 public:
  TextBuffer() = default;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  TextBuffer(TextBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  TextBuffer& operator=(TextBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }
  // Leaves the pointer null: clang's analyzer follows std::optional's
  // payload through two destructors, and would take the second for a
  // double free.
  ~TextBuffer() { std::free(std::exchange(data_, nullptr)); }

  // Appends `text`, which must not lie in this buffer. Out of memory, it
  // calls the new handler as operator new does (the program's ends the run
  // with its diagnostic), or throws std::bad_alloc where there is none.
  void append(std::string_view text) {
    if (text.empty()) {
      return;
    }
    if (capacity_ - size_ < text.size()) {
      grow(text.size());
    }
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
  }

  void clear() noexcept { size_ = 0; }

  [[nodiscard]] std::string_view view() const noexcept { return {data_, size_}; }
  [[nodiscard]] std::size_t size() const noexcept { return size_; }

 private:
  // Room for `more` bytes past the text: at least twice the capacity, so
  // that appending n bytes in pieces takes O(n) in all.
  void grow(std::size_t more) {
    expects(more > capacity_ - size_);
    constexpr std::size_t most = static_cast<std::size_t>(-1);
    std::size_t wanted = capacity_ < minimum_capacity ? minimum_capacity
                         : capacity_ > most / 2       ? most
                                                      : capacity_ * 2;
    if (wanted - size_ < more) {
      wanted = more > most - size_ ? most : size_ + more;  // most is more than any block
    }
    void* grown = nullptr;
    while ((grown = std::realloc(data_, wanted)) == nullptr) {
      const std::new_handler handler = std::get_new_handler();
      if (handler == nullptr) {
        throw std::bad_alloc();
      }
      handler();
    }
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
  }

  static constexpr std::size_t minimum_capacity = 64;

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace sell_ladder::base
