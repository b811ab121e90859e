/*
 * Converts text piece by piece between UTF-16 and UTF-8, carrying a character split across two
 * calls over to the next.
 */
#include "console/utf16_stream.hpp"

#include <algorithm>
#include <cassert>

#include "text/utf16.hpp"

namespace sell_ladder::console {

void TypedInput::add(std::u16string_view units) {
  assert(empty());
  // take() only advances taken_, so the spent bytes are dropped here and both members restart
  // together.
  pending_.clear();
  taken_ = 0;
  text::append_utf16_as_utf8(pending_, units, high_);
}

std::size_t TypedInput::take(char* buffer, std::size_t capacity) noexcept {
  const std::size_t size = std::min(capacity, pending_.size() - taken_);
  std::copy_n(pending_.data() + taken_, size, buffer);
  taken_ += size;
  return size;
}

std::u16string_view Utf16Output::units(std::string_view bytes) {
  carry_.append(bytes);
  units_.clear();
  const std::size_t used = text::append_utf8_as_utf16(units_, carry_);
  carry_.erase(0, used);
  return units_;
}

}  // namespace sell_ladder::console
