#pragma once

// The two directions of a stream whose other end speaks UTF-16 (a Windows
// console, the page's terminal): typed text that comes as UTF-16 units and
// is read as UTF-8, and UTF-8 output that goes out as UTF-16. Both keep
// what one call cuts short for the next.

#include <cstddef>
#include <string>
#include <string_view>

namespace sell_ladder::console {

// Typed text turned into UTF-8 and handed out as reads ask for it.
//   add(u"ab"), then take(buffer, 1) -> "a", take(buffer, 8) -> "b", empty()
//   add({0xD83D}), then add({0xDCB0}) -> the four bytes of U+1F4B0
class TypedInput {
 public:
  // Whether every byte added so far has been taken.
  [[nodiscard]] bool empty() const noexcept { return taken_ == pending_.size(); }
  // Adds `units` as UTF-8 (append_utf16_as_utf8: a high surrogate at the
  // end waits for the next call); only once all has been taken (empty()).
  void add(std::u16string_view units);
  // Copies up to `capacity` of the bytes not yet taken to `buffer`, and
  // returns how many.
  std::size_t take(char* buffer, std::size_t capacity) noexcept;

 private:
  std::string pending_;
  std::size_t taken_ = 0;
  char16_t high_ = 0;  // a high surrogate waiting for its pair
};

// UTF-8 output in pieces, turned into UTF-16 a piece at a time: a sequence
// cut at the end of one piece waits for the next.
//   units("a\xc3") -> u"a", then units("\x9f!") -> u"\u00DF!"
class Utf16Output {
 public:
  // The UTF-16 of the bytes kept from the last call and `bytes`, but for a
  // sequence cut short at the end, which is kept; valid until the next call.
  std::u16string_view units(std::string_view bytes);

 private:
  std::string carry_;
  std::u16string units_;
};

}  // namespace sell_ladder::console
