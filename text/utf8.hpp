#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sell_ladder::text {

// Byte offset of the first byte that does not begin a well-formed UTF-8
// sequence (a stray continuation byte, a cut sequence, an overlong form, an
// encoded surrogate, a value past U+10FFFF), or nothing if all is well-formed.
//   first_invalid_utf8("abc") -> nothing      first_invalid_utf8("a\xff") -> 1
//   first_invalid_utf8("\xc0\x80") -> 0       first_invalid_utf8("\xed\xa0\x80") -> 0
std::optional<std::size_t> first_invalid_utf8(std::string_view text) noexcept;

// One code point decoded from the front of well-formed UTF-8.
struct CodePoint {
  char32_t value;
  std::size_t size;  // bytes it took, 1 to 4; 0 where the text is not well-formed
};

// Decodes the code point at the front of `text` (which must not be empty);
// size 0 if those bytes are not well-formed UTF-8.
//   decode_utf8("\xc3\x9f") -> {U+00DF, 2}
CodePoint decode_utf8(std::string_view text) noexcept;

// One row of the table of well-formed UTF-8 byte sequences (the Unicode
// standard's Table 3-7): a lead byte from `first` to `last` begins a sequence
// of `size` bytes whose second byte lies from `second_low` to `second_high`
// and whose later bytes lie from 0x80 to 0xBF. The narrower second bytes
// leave out overlong forms, surrogates and values past U+10FFFF.
struct Utf8LeadRange {
  unsigned char first;
  unsigned char last;
  std::size_t size;
  unsigned char second_low;
  unsigned char second_high;
};

// The row for a lead byte, or nullptr for a byte that begins no multi-byte
// sequence (ASCII, a continuation byte, C0, C1, F5 to FF).
//   utf8_lead_range(0xE0) -> {0xE0, 0xE0, 3, 0xA0, 0xBF}     utf8_lead_range(0xC0) -> nullptr
const Utf8LeadRange* utf8_lead_range(unsigned char lead) noexcept;

// Appends the UTF-8 form of a code point, which must be at most U+10FFFF; a
// surrogate is written in the same three-byte pattern, which is not
// well-formed UTF-8, so that text carrying one is caught by the check above.
//   append_utf8(s, U'a') appends "a"     append_utf8(s, U'\u20AC') appends "\xe2\x82\xac"
//   append_utf8(s, 0xD800) appends "\xed\xa0\x80"
void append_utf8(std::string& out, char32_t code_point);

}  // namespace sell_ladder::text
