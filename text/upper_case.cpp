/*
 * Walks the text from the front, changing ASCII bytes directly and sending other characters
 * through decode_utf8, full_upper_case and append_utf8.
 */
#include "text/upper_case.hpp"

#include <algorithm>
#include <cassert>

#include "text/character.hpp"
#include "text/utf8.hpp"

namespace sell_ladder::text {

std::string upper_case(std::string_view text) {
  std::string out;
  // Only a first estimate: a mapping to several code points can take more bytes than its source,
  // and the string then grows.
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80) {
      out += static_cast<char>(lead >= 'a' && lead <= 'z' ? lead - 0x20 : lead);
      text.remove_prefix(1);
      continue;
    }
    const CodePoint point = decode_utf8(text);
    assert(point.size != 0);  // the text is well-formed
    const UpperCase upper = full_upper_case(point.value);
    for (std::size_t i = 0; i < upper.size; ++i) {
      append_utf8(out, upper.code_points[i]);
    }
    text.remove_prefix(std::max<std::size_t>(point.size, 1));  // never stalls, whatever the bytes
  }
  return out;
}

}  // namespace sell_ladder::text
