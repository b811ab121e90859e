#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sell_ladder::text {

// Appends UTF-16 code units as UTF-8. A surrogate pair becomes its code
// point; a lone surrogate gets the three-byte pattern that append_utf8 gives
// it, which is not well-formed UTF-8, so the text is known to be bad. A high
// surrogate at the end waits in `high` (0 for none) for the next call.
//   u"a\u00DF" -> "a\xc3\x9f"      {0xD83D, 0xDCB0} -> "\xf0\x9f\x92\xb0"
//   {0xD800, u'a'} -> "\xed\xa0\x80" "a"      {0xDC00} -> "\xed\xb0\x80"
void append_utf16_as_utf8(std::string& out, std::u16string_view units, char16_t& high);

// Appends UTF-8 as UTF-16 and returns how many bytes it took: all of them
// but a sequence cut short at the end, which the caller keeps and puts
// before the next bytes. A byte that begins no well-formed sequence becomes
// U+FFFD.
//   "a\xc3\x9f" -> u"a\u00DF", 3     "a\xc3" -> u"a", 1     "\xff!" -> u"\uFFFD!", 2
std::size_t append_utf8_as_utf16(std::u16string& out, std::string_view bytes);

}  // namespace sell_ladder::text
