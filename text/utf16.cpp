/*
 * Converts text between UTF-16 and UTF-8 in pieces that may be split anywhere. Towards UTF-8, a
 * high surrogate at the end of one piece is carried in the caller's `high`; towards UTF-16, the
 * returned count tells the caller which bytes to present again.
 */
#include "text/utf16.hpp"

#include <cassert>

#include "text/utf8.hpp"

namespace sell_ladder::text {
namespace {

bool is_high_surrogate(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether `tail`, which does not decode, is the start of a well-formed
// sequence that the next bytes may complete.
bool is_cut_sequence(std::string_view tail) noexcept {
  assert(!tail.empty());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(tail[i]); };
  const Utf8LeadRange* range = utf8_lead_range(byte(0));
  // A tail as long as its lead byte asks for is malformed, not cut, since more bytes cannot mend
  // it.
  if (range == nullptr || tail.size() >= range->size) {
    return false;
  }
  for (std::size_t i = 1; i < tail.size(); ++i) {
    const unsigned first = i == 1 ? range->second_low : 0x80;
    const unsigned last = i == 1 ? range->second_high : 0xBF;
    if (byte(i) < first || byte(i) > last) {
      return false;
    }
  }
  return true;
}

void append_code_point(std::u16string& out, char32_t code_point) {
  if (code_point < 0x10000) {
    out += static_cast<char16_t>(code_point);
    return;
  }
  // U+1F4B0 leaves 0xF4B0: the upper ten bits, 0x3D, give 0xD83D and the lower ten, 0xB0, give
  // 0xDCB0.
  const char32_t offset = code_point - 0x10000;
  out += static_cast<char16_t>(0xD800 + (offset >> 10));
  out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
}

}  // namespace

void append_utf16_as_utf8(std::string& out, std::u16string_view units, char16_t& high) {
  for (const char16_t unit : units) {
    if (high != 0) {
      if (is_low_surrogate(unit)) {
        append_utf8(out, 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00));
        high = 0;
        continue;
      }
      append_utf8(out, high);  // a lone high surrogate
      // The current unit is still to be handled below, where it may itself be a high surrogate
      // that starts a new wait.
      high = 0;
    }
    if (is_high_surrogate(unit)) {
      high = unit;
    } else {
      append_utf8(out, unit);  // a lone low surrogate goes the same way
    }
  }
}

std::size_t append_utf8_as_utf16(std::u16string& out, std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const CodePoint point = decode_utf8(bytes.substr(at));
    if (point.size != 0) {
      append_code_point(out, point.value);
      at += point.size;
    } else if (is_cut_sequence(bytes.substr(at))) {
      break;
    } else {
      out += u'\uFFFD';
      // Skips one byte only, so that a valid character right after the bad byte is kept.
      ++at;
    }
  }
  return at;
}

}  // namespace sell_ladder::text
