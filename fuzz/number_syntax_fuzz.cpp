// The number reader on any well-formed UTF-8 (the dialogue rejects other
// bytes before they reach it): it must never crash, and on short ASCII
// inputs its verdict and value must agree with an independent check: a
// regular expression of the allowed form, then strtod on that text with the
// underscores removed.

#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "dialogue/number_syntax.hpp"
#include "text/utf8.hpp"

namespace {

const std::regex& allowed_form() {
  static const std::regex form(
      "[ \\t\\n\\v\\f\\r]*[+-]?"
      "(inf|infinity|nan|"
      "(([0-9](_?[0-9])*)(\\.([0-9](_?[0-9])*)?)?|\\.[0-9](_?[0-9])*)"
      "(e[+-]?[0-9](_?[0-9])*)?)"
      "[ \\t\\n\\v\\f\\r]*",
      std::regex::icase | std::regex::optimize);
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (sell_ladder::text::first_invalid_utf8(text)) {
    return 0;
  }
  const sell_ladder::dialogue::NumberRead read = sell_ladder::dialogue::read_number(text);
  if (read.error != sell_ladder::dialogue::NumberError::none && read.position > size + 1) {
    std::abort();  // a position past the end of the answer
  }
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii || size > 200) {  // the regex engine recurses per character
    return 0;
  }
  const bool valid = std::regex_match(text, allowed_form());
  if (valid != (read.error == sell_ladder::dialogue::NumberError::none)) {
    std::abort();
  }
  if (!valid) {
    return 0;
  }
  std::string plain;
  for (const char c : text) {
    if (c != '_') {
      plain += c;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
  const double expected = std::strtod(plain.c_str(), nullptr);
  if (std::isnan(expected)
          ? !std::isnan(read.value)
          : std::bit_cast<std::uint64_t>(expected) != std::bit_cast<std::uint64_t>(read.value)) {
    std::abort();
  }
  return 0;
}
